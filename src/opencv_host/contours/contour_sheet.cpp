#include "opencv_host/contours/contour_sheet.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numbers>
#include <numeric>
#include <span>
#include <string>

#include <opencv2/imgproc.hpp>

#include "opencv_host/analysis/level_contours.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/noise.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// In units: enough to calm a photo's grain, and little enough to keep an eye's pupil.
constexpr float smoothing = 1.7F;
// In units. By then the lines have long run together.
constexpr double thickest = 100;

// The counts of a histogram, each spread over its neighbours, so that a single strong edge, whose
// tones lie close together, is not stretched as far as a broad band of tones would be.
std::array<double, 256> broadened(const std::array<double, 256>& counts) {
  constexpr int reach = 24;  // in levels
  std::array<double, 256> spread{};
  for (int level = 0; level < 256; ++level) {
    for (int step = -reach; step <= reach; ++step) {
      // Mirrored at the ends, so that no count is lost.
      int to = level + step;
      if (to < 0) to = -1 - to;
      if (to > 255) to = 511 - to;
      spread[to] += counts[level] * (reach + 1 - std::abs(step));
    }
  }
  for (double& count : spread) count /= (reach + 1) * (reach + 1);
  return spread;
}

// For each tone, how much edge the grey has at it: the sum of its slopes there.
std::array<double, 256> edge_tones(const cv::Mat1f& grey) {
  cv::Mat1f across;
  cv::Mat1f down;
  cv::Sobel(grey, across, CV_32F, 1, 0);
  cv::Sobel(grey, down, CV_32F, 0, 1);
  std::array<double, 256> counts{};
  for (int y = 0; y < grey.rows; ++y) {
    for (int x = 0; x < grey.cols; ++x) {
      counts[cv::saturate_cast<uchar>(grey(y, x))] += std::hypot(across(y, x), down(y, x));
    }
  }
  return counts;
}

// The tone with half of the counts below it.
double middle_of(const std::array<double, 256>& counts, double total) {
  double below = 0;
  for (std::size_t level = 0; level < 256; ++level) {
    if (below + counts[level] >= total / 2) {
      return static_cast<double>(level) + (total / 2 - below) / counts[level] - 0.5;
    }
    below += counts[level];
  }
  return 255;
}

// The levels that the tones reach by a contrast-limited equalisation of the counts. No band of
// tones is stretched more than `most_stretch` times, so that grain stays calm, and none is pressed
// below `least_stretch`, so that a rare tone keeps its edges.
std::array<float, 256> equalised_levels(const std::array<double, 256>& counts, double total) {
  constexpr double most_stretch = 2.5;
  constexpr double least_stretch = 0.25;
  const double even = total / 256;
  std::array<double, 256> clipped = broadened(counts);
  double spill = 0;
  for (double& count : clipped) {
    spill += std::max(count - most_stretch * even, 0.0);
    count = std::min(count, most_stretch * even);
  }
  // The spill is shared evenly, and the floor lifts what is left too thin.
  std::array<double, 257> below{};
  for (std::size_t level = 0; level < 256; ++level) {
    below[level + 1] = below[level] + std::max(clipped[level] + spill / 256, least_stretch * even);
  }
  // A tone reaches the level that holds the middle of its band, so that 0 and 255 stay put.
  const double low = below[1] / 2;
  const double high = (below[255] + below[256]) / 2;
  std::array<float, 256> levels{};
  for (std::size_t level = 0; level < 256; ++level) {
    levels[level] =
        static_cast<float>(255 * ((below[level] + below[level + 1]) / 2 - low) / (high - low));
  }
  return levels;
}

// The grey's tones spread over the levels where its edges lie far from the middle grey, as in a
// dark or a pale photo, so that a level falls among the tones at which the picture has contours and
// such a photo draws as many as a well-lit one. A wide sky or wall, whose slopes are gentle, draws
// no level to itself. A well-lit photo keeps its tones.
void spread_tones(cv::Mat1f& grey) {
  constexpr double fair = 16;  // how far the middle edge tone may lie from 128, in levels
  constexpr double poor = 56;  // from here on, the tones are spread fully
  const std::array<double, 256> counts = edge_tones(grey);
  const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
  if (total <= 0) return;
  const double off = std::abs(middle_of(counts, total) - 127.5);
  const auto share = static_cast<float>(std::clamp((off - fair) / (poor - fair), 0.0, 1.0));
  if (share == 0) return;
  std::array<float, 256> levels = equalised_levels(counts, total);
  for (std::size_t level = 0; level < 256; ++level) {
    levels[level] = static_cast<float>(level) + share * (levels[level] - static_cast<float>(level));
  }
  for_each_row(grey.rows, [&](int y) {
    for (float& tone : std::span(grey[y], grey.cols)) {
      const float at = std::clamp(tone, 0.0F, 255.0F);
      const auto lower = static_cast<std::size_t>(std::min(at, 254.0F));
      tone = levels[lower] + (at - static_cast<float>(lower)) * (levels[lower + 1] - levels[lower]);
    }
  });
}

// The smoothed grey with its tones spread, in which narrow features such as lips, lids and rims are
// deepened: they would otherwise seldom reach the level. Top-hats find them, and leave steps and
// ramps where they are.
cv::Mat1f terrain(const cv::Mat& photo, float unit) {
  constexpr float half_feature = 5;  // in units
  constexpr float grain = 14;        // in levels
  constexpr float deepening = 2;
  cv::Mat1f heights = gaussian(as_floats(as_grey(photo)), smoothing * unit);
  spread_tones(heights);
  const cv::Mat1b levels = as_bytes(heights);
  const int side = 2 * cvRound(half_feature * unit) + 1;
  cv::Mat1b hats[2];
  for_each_index(2, [&](int i) {
    cv::morphologyEx(levels, hats[i], i == 0 ? cv::MORPH_TOPHAT : cv::MORPH_BLACKHAT,
                     cv::Mat1b(side, side, 1));
  });
  double darkest = 0;
  double lightest = 0;
  cv::minMaxLoc(heights, &darkest, &lightest);
  for_each_row(heights.rows, [&](int y) {
    for (int x = 0; x < heights.cols; ++x) {
      const auto ridge = static_cast<float>(hats[0](y, x) - hats[1](y, x));
      const float beyond_grain = ridge - std::clamp(ridge, -grain, grain);
      heights(y, x) = std::clamp(heights(y, x) + deepening * beyond_grain,
                                 static_cast<float>(darkest), static_cast<float>(lightest));
    }
  });
  return heights;
}

// A bright colour whose hue is `turn` of the way round the colour circle.
cv::Vec3f bright_colour(float turn) {
  const auto channel = [&](float peak) {
    const float wave = std::cos(2 * std::numbers::pi_v<float> * (turn - peak));
    return std::clamp(140 + 135 * wave, 30.0F, 255.0F);
  };
  return {channel(2.0F / 3), channel(1.0F / 3), channel(0)};
}

}  // namespace

ContourSheet::ContourSheet(const Call& call, Image source, ContourPen pen)
    : scale_(unit_on(call.read(source))),
      photo_(call.read(source), scale_),
      grey_(terrain(photo_.pixels(), scale_ / photo_.cell())),
      // Half a level up, a flat area at the level itself counts as dark instead of as a maze.
      level_(static_cast<float>(call.clamped("the level", pen.level, -1, 256)) + 0.5F),
      thickness_(
          static_cast<float>(call.clamped("the thickness", pen.thickness, 0, thickest * scale()))),
      colour_(colour_of(call.scalar(pen.colour))),
      mode_(pen.mode) {}

bool ContourSheet::pen_is_dark() const {
  return mode_ == PenMode::pen_colour && luma_of(colour_) < 128;
}

std::vector<Path> ContourSheet::contours(float level, float shortest) const {
  std::vector<Path> paths = level_contours(grey_, level);
  for (Path& path : paths) {
    for (cv::Point2f& point : path) point = photo_.to_picture(point);
  }
  std::erase_if(paths,
                [&](const Path& path) { return length_of(path) < shortest || is_texture(path); });
  std::ranges::stable_sort(paths, std::greater(), &Path::size);
  return paths;
}

// A small loop with gentle slopes is grain or fur; one with steep slopes may be an eye.
bool ContourSheet::is_texture(PathView contour) const {
  constexpr float least_of_a_form = 420;
  float sum = 0;
  for (std::size_t i = 1; i < contour.size() && sum < least_of_a_form; ++i) {
    const float slope = slope_at(contour[i]);
    sum += std::max(slope, slope * slope / 5) * length_of(contour[i] - contour[i - 1]) / scale();
  }
  const bool closed = contour.front() == contour.back();
  return closed && sum < least_of_a_form;
}

float ContourSheet::slope_at(cv::Point2f at) const {
  constexpr float reach = 3;
  const auto rise = [&](cv::Point2f step) { return tone_at(at + step) - tone_at(at - step); };
  return length_of({rise({reach * scale(), 0}), rise({0, reach * scale()})}) / (2 * reach);
}

cv::Vec3f ContourSheet::colour_at(cv::Point2f at, std::uint32_t key) const {
  if (mode_ == PenMode::pen_colour) return colour_;
  return mode_ == PenMode::random_colours ? bright_colour(unit_noise(0, 0, key))
                                          : photo_.colour_at(at);
}

void ContourSheet::add_line(Marks& marks, PathView path, std::span<const float> widths,
                            std::uint32_t key) const {
  const std::size_t stride = mode_ == PenMode::photo_colour ? 4 : path.size();
  for (std::size_t first = 0; first + 1 < path.size(); first += stride) {
    const std::size_t count = std::min(stride + 1, path.size() - first);
    marks.line(path.subspan(first, count), widths.subspan(first, count),
               {colour_at(path[first + count / 2], key)});
  }
}

void ContourSheet::add_line(Marks& marks, PathView path, float width, std::uint32_t key) const {
  // The colour of a thick line need not change at every pixel.
  const Path points = width > 4 * scale() && mode_ == PenMode::photo_colour
                          ? evenly_spaced(path, width / 4)
                          : Path(path.begin(), path.end());
  add_line(marks, points, std::vector(points.size(), width), key);
}

std::uint64_t ContourSheet::fingerprint() const {
  std::string bytes;
  const auto add = [&](const void* start, std::size_t count) {
    bytes.append(static_cast<const char*>(start), count);
  };
  for (int y = 0; y < grey_.rows; ++y) add(grey_[y], grey_.cols * sizeof(float));
  const cv::Size picture = size();
  for (const float value :
       {scale_, level_, colour_[0], colour_[1], colour_[2], static_cast<float>(mode_),
        static_cast<float>(picture.width), static_cast<float>(picture.height)}) {
    add(&value, sizeof(value));
  }
  return std::hash<std::string>()(bytes);
}

cv::Size2f ContourSheet::sprite_size(const Sprite& sprite) const {
  const float limit = std::max(static_cast<float>(std::min(size().width, size().height)) / 8, 8.0F);
  const float longer = std::max(sprite.size().width, sprite.size().height);
  return sprite.size_within(longer <= limit ? longer : limit * (1 + std::log(longer / limit) / 4));
}

std::uint32_t key_of(cv::Point2f at, std::uint32_t seed) {
  return hash_position(cvFloor(at.x), cvFloor(at.y), seed);
}

Spacing::Spacing(cv::Size size, float distance)
    : area_(cv::Rect({}, size)),
      distance_(std::max(distance, 2 * picture_scale(size))),
      cell_(distance_ / std::numbers::sqrt2_v<float>),
      taken_(cvFloor(area_.height / cell_) + 1, cvFloor(area_.width / cell_) + 1,
             cv::Point2f(-1e9F, -1e9F)) {}

bool Spacing::claim(cv::Point2f at) {
  if (!area_.contains(at)) return false;
  const cv::Point cell(cvFloor(at.x / cell_), cvFloor(at.y / cell_));
  const cv::Rect near = cv::Rect(cell.x - 2, cell.y - 2, 5, 5) & cv::Rect({}, taken_.size());
  for (int y = near.y; y < near.br().y; ++y) {
    for (int x = near.x; x < near.br().x; ++x) {
      if (length_of(taken_(y, x) - at) < distance_) return false;
    }
  }
  taken_(cell) = at;
  return true;
}

}  // namespace quorle::host
