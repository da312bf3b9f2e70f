// What the contour renderers share.
#pragma once

#include <vector>

#include "host/contours.h"
#include "opencv_host/analysis/thumbnail.h"
#include "opencv_host/core/call.h"
#include "opencv_host/drawing/marks.h"

namespace quorle::host {

// A picture, ready to have its contours drawn with a pen.
class ContourSheet {
 public:
  ContourSheet(const Call& call, Image source, ContourPen pen);

  cv::Size size() const { return photo_.picture_size(); }
  float scale() const { return scale_; }
  float level() const { return level_; }
  float thickness() const { return thickness_; }
  bool pen_is_dark() const;
  bool pen_takes_photo_colour() const { return mode_ == PenMode::photo_colour; }

  // The contours at a level that are at least `shortest` pixels long, the longest first.
  std::vector<Path> contours(float level, float shortest) const;

  // The smoothed grey, and its slope in levels per unit.
  float tone_at(cv::Point2f at) const { return grey_(photo_.pixel_at(at)); }
  float slope_at(cv::Point2f at) const;

  // The pen's colour for a mark at that place; marks with one `key` get one random colour.
  cv::Vec3f colour_at(cv::Point2f at, std::uint32_t key) const;

  // An opaque line with a width for each point. In the photo's colours, it changes as it goes.
  void add_line(Marks& marks, PathView path, std::span<const float> widths,
                std::uint32_t key) const;
  void add_line(Marks& marks, PathView path, float width, std::uint32_t key) const;

  // The size at which a sprite is drawn.
  cv::Size2f sprite_size(const Sprite& sprite) const;

  // Tells sheets apart by all that a plan of marks can draw on: the tone, the level and the pen,
  // but not its thickness.
  std::uint64_t fingerprint() const;

 private:
  bool is_texture(PathView contour) const;

  float scale_;
  Thumbnail photo_;
  cv::Mat1f grey_;
  float level_;
  float thickness_;
  cv::Vec3f colour_;
  PenMode mode_;
};

// The image to draw on, widened to colour.
inline cv::Mat& canvas_of(const Call& call, Image destination) { return call.edit(destination, 3); }

// A key for chance that stays with a place.
std::uint32_t key_of(cv::Point2f at, std::uint32_t seed = 0);

// Keeps marks apart: places that lie at least a given distance from each other.
class Spacing {
 public:
  Spacing(cv::Size size, float distance);

  // Takes the place, unless it is outside the picture or too near one that is taken.
  bool claim(cv::Point2f at);

 private:
  cv::Rect2f area_;
  float distance_;
  // No two places fit in one cell. An empty one holds a place far away.
  float cell_;
  cv::Mat_<cv::Point2f> taken_;
};

}  // namespace quorle::host
