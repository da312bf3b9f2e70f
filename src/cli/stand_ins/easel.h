// Drawing a stand-in as smooth shapes, one over the other, that can be rendered at any size.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "cli/stand_ins/shading.h"

namespace quorle::cli {

using Path = std::vector<cv::Point2f>;

// Catmull-Rom splines through the points: an open one and a closed one.
Path curve(const Path& through);
Path loop(const Path& through);

// Part of an oval, between two angles in degrees, clockwise from the right.
Path arc(cv::Point2f centre, cv::Size2f radii, float from, float to);
inline Path oval(cv::Point2f centre, cv::Size2f radii) { return arc(centre, radii, 0, 360); }
inline Path disc(cv::Point2f centre, float radius) { return oval(centre, {radius, radius}); }

Path operator+(Path first, const Path& second);
Path reversed(Path path);

// The path with every x times `side`, which is 1 or -1.
Path on_side(float side, Path path);

// A symmetric outline from its half on one side of x = 0.
inline Path symmetric(const Path& half) { return half + reversed(on_side(-1, half)); }

// A soft spot: 1 at its centre, falling to 0 at its radii.
inline float spot(float x, float y, cv::Point2f centre, cv::Size2f radii) {
  const float across = (x - centre.x) / radii.width;
  const float down = (y - centre.y) / radii.height;
  const float rest = std::max(1 - across * across - down * down, 0.0F);
  return rest * rest;
}

// A colour with an opacity from 0 to 1.
inline cv::Vec4f translucent(const cv::Vec3f& colour, float opacity) {
  return {colour[0], colour[1], colour[2], opacity};
}

// A colour, plain or translucent, or a function of x and y that gives one.
class Paint {
 public:
  template <typename Source>
  Paint(Source source)
      : shade_([source]([[maybe_unused]] float x, [[maybe_unused]] float y) {
          if constexpr (std::is_invocable_v<Source, float, float>) {
            return with_opacity(source(x, y));
          } else {
            return with_opacity(source);
          }
        }) {}

  cv::Vec4f operator()(float x, float y) const { return shade_(x, y); }

 private:
  static cv::Vec4f with_opacity(const cv::Vec3f& colour) { return translucent(colour, 1); }
  static cv::Vec4f with_opacity(const cv::Vec4f& colour) { return colour; }

  std::function<cv::Vec4f(float, float)> shade_;
};

class Easel {
 public:
  // The part of the drawing's plane that becomes the picture.
  explicit Easel(cv::Rect2f view) : view_(view) {}

  void fill(Path outline, Paint paint);
  void fill_view(Paint paint);

  // A line of even width, and a brush stroke that comes to a point at both ends.
  void line(const Path& along, float width, Paint paint);
  void stroke(const Path& along, float width, Paint paint);

  // 8-bit colour with straight alpha: at any size, or at a pixel for each unit.
  cv::Mat picture(cv::Size size) const;
  cv::Mat picture() const { return picture(view_.size()); }

 private:
  struct Mark {
    Path outline;
    Paint paint;
    float top;
    float bottom;
  };

  cv::Mat render_strip(cv::Size size, cv::Range rows) const;

  cv::Rect2f view_;
  std::vector<Mark> marks_;
};

}  // namespace quorle::cli
