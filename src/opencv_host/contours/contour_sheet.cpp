#include "opencv_host/contours/contour_sheet.h"

#include <algorithm>
#include <numbers>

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

// The smoothed grey, in which narrow features such as lips, lids and rims are deepened: they would
// otherwise seldom reach the level. Top-hats find them, and leave steps and ramps where they are.
cv::Mat1f terrain(const cv::Mat& photo, float unit) {
  constexpr float half_feature = 5;  // in units
  constexpr float grain = 14;        // in levels
  constexpr float deepening = 2;
  cv::Mat1f heights = gaussian(as_floats(as_grey(photo)), smoothing * unit);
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
