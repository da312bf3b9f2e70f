#include <array>
#include <numeric>

#include "host/flat_colour.h"
#include "opencv_host/analysis/level_contours.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/regions/patches.h"
#include "opencv_host/regions/pigments.h"
#include "opencv_host/regions/study.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

struct Division {
  int shortest;    // no side is cut shorter
  int longest;     // a longer one is always cut
  float variance;  // a box that varies no more stays whole
};

// The two halves that leave the least variance; empty ones if the box is too small to cut.
std::array<cv::Rect, 2> best_cut(const Patches& patches, cv::Rect box, int shortest) {
  std::array<cv::Rect, 2> best;
  float most = -1;
  const auto consider = [&](cv::Rect a, cv::Rect b) {
    const cv::Vec3f apart = patches.in(a).mean - patches.in(b).mean;
    // The 1 makes flat ground split near its middle.
    const float gain = (apart.dot(apart) + 1) * a.area() * b.area();
    if (gain > most) best = {a, b};
    most = std::max(most, gain);
  };
  const auto [x, y, width, height] = std::array{box.x, box.y, box.width, box.height};
  for (int cut = shortest; cut <= width - shortest && 2 * width > height; ++cut)
    consider({x, y, cut, height}, {x + cut, y, width - cut, height});
  for (int cut = shortest; cut <= height - shortest && 2 * height > width; ++cut)
    consider({x, y, width, cut}, {x, y + cut, width, height - cut});
  return best;
}

std::vector<cv::Rect> divided(const Patches& patches, cv::Size size, Division division) {
  std::vector<cv::Rect> done;
  std::vector<cv::Rect> pending{{{}, size}};
  while (!pending.empty()) {
    const cv::Rect box = pending.back();
    pending.pop_back();
    const bool plain = std::max(box.width, box.height) <= division.longest &&
                       patches.in(box).variance <= division.variance;
    const auto halves =
        plain ? std::array<cv::Rect, 2>{} : best_cut(patches, box, division.shortest);
    if (halves[0].empty()) {
      done.push_back(box);
    } else {
      pending.insert(pending.end(), halves.begin(), halves.end());
    }
  }
  return done;
}

// The corners of the box drawn in by `margin`; none when nothing is left of it.
Path inset(cv::Rect2f box, float margin) {
  if (2 * margin >= std::min(box.width, box.height)) return {};
  const cv::Point2f first = box.tl() + cv::Point2f(margin, margin);
  const cv::Point2f last = box.br() - cv::Point2f(margin, margin);
  return {first, {last.x, first.y}, last, {first.x, last.y}};
}

// A whole number of frames fills the box, so that each box holds the same share of ink.
void nest(Marks& marks, cv::Rect2f box, float pitch, float inked, Ink ink) {
  const float shorter = std::min(box.width, box.height);
  // Where there is no room for a frame, the same ink goes into a block.
  if (shorter < 1.5F * pitch)
    return marks.polygon(inset(box, shorter * (1 - std::sqrt(inked)) / 2), ink);
  const int crossings = cvRound(shorter / pitch);
  pitch = shorter / crossings;
  for (int frame = 0; 2 * frame < crossings; ++frame) {
    const float middle = (frame + 0.5F) * pitch;
    const float half = inked * pitch / 2;
    marks.polygon(std::array{inset(box, middle - half), inset(box, middle + half)}, ink);
  }
}

// How much ink each grey level gets, from 0 at `paper` and above to 1. It goes by the level, and
// for the share `by_rank` by its rank, so that a photo of little contrast uses the whole range.
std::array<float, 256> ink_by_level(const cv::Mat1b& grey, float paper, float by_rank) {
  std::array<float, 256> below{};
  for (const std::uint8_t level : grey) below[level] += level < paper ? 1 : 0;
  std::partial_sum(below.begin(), below.end(), below.begin());
  std::array<float, 256> ink{};
  for (int level = 0; level < 256 && level < paper; ++level)
    ink[level] = std::lerp(ramp(paper, 0, level),
                           ramp(below.back() + 1, 0, level > 0 ? below[level - 1] : 0), by_rank);
  return ink;
}

bool plain_and_darker(const cv::Mat& ground, const cv::Vec3f& ink) {
  double darkest = 0;
  double lightest = 0;
  cv::minMaxLoc(as_grey(ground), &darkest, &lightest);
  return darkest == lightest && lightest < luma_of(ink);
}

}  // namespace

void boxes(Image source, Image destination, ToneLevels levels, BoxLines lines) {
  const Call call("boxes");
  const Study study(call.read(source), 0.6F);
  call.check_same_size(study.photo, call.read(destination));
  const Ink ink{colour_of(call.scalar(lines.colour))};
  const auto steps = static_cast<float>(std::round(call.clamped("colors", levels.colours, 1, 64)));
  const auto gap = static_cast<float>(call.clamped("gap", lines.gap, 0, 200));
  const bool solid = call.finite("thickness", lines.thickness) < 0;
  const auto thickness = static_cast<float>(std::clamp(lines.thickness, 0.5, 200.0));
  const float pitch = std::max(2.0F, thickness + gap);

  const bool negative = plain_and_darker(call.read(destination), ink.colour);
  const cv::Mat3b picture = negative ? cv::Mat3b(~study.picture) : study.picture;
  const cv::Mat grey = as_grey(picture);
  const double paper =
      levels.otsu ? otsu_level(grey) + 1 : call.clamped("thresh", levels.thresh, 1, 512);
  // Ranks differ from tile to tile, and would show the seams.
  const auto inks = ink_by_level(grey, static_cast<float>(paper), study.is_tile ? 0 : 0.5F);
  const Patches patches(picture);
  const float step = 255 / (steps + 1);
  const Division division{cvRound(std::max(3.0F, 0.8F * pitch)), cvRound(study.side / 7),
                          step * step / 2};
  const std::vector<cv::Rect> found = divided(patches, picture.size(), division);

  cv::Mat& canvas = call.edit(destination, 3);
  draw_in_order(canvas, found.size(), [&](std::size_t index, Marks& marks) {
    const cv::Point2f half(0.5F, 0.5F);
    const cv::Rect2f own = found[index];
    const cv::Rect2f box(study.to_photo(own.tl() - half), study.to_photo(own.br() - half));
    const float depth =
        std::ceil(steps * inks[to_byte(luma_of(patches.in(found[index]).mean))]) / steps;
    if (depth == 0) {
      marks.outline(inset(box, study.pixels(gap / 2)), study.pixels(0.25), ink);
    } else if (solid) {
      marks.polygon(inset(box, study.pixels(gap / 2)), {ink.colour, depth});
    } else {
      nest(marks, box, study.pixels(pitch), depth * thickness / (thickness + std::max(gap, 0.2F)),
           ink);
    }
  });
  if (!lines.contours) return;
  Marks contours;
  for (const Path& path : level_contours(gaussian(as_floats(grey), 1.2), static_cast<float>(paper)))
    contours.line(study.to_photo(path), study.pixels(1.2), ink);
  contours.draw_on(canvas);
}

}  // namespace quorle::host
