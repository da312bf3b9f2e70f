// Anti-aliased lines, discs, polygons and sprites, collected in a list and drawn in its order.
//
//   Marks marks;
//   marks.line(curve_through(points), 1.5F, {colour, 0.8F});
//   marks.stamp(brush, {centre, {40, 12}, angle}, {colour}, Tint::shaded);
//   marks.draw_on(canvas);
//
// Whole coordinates are the centres of pixels. Marks may reach outside the canvas; one that is not
// finite, or has no size, is dropped.
#pragma once

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include <opencv2/core/mat.hpp>

#include "opencv_host/core/parallel.h"
#include "opencv_host/drawing/curves.h"
#include "opencv_host/drawing/sprite.h"

namespace quorle::host {

struct Ink {
  cv::Vec3f colour;   // blue, green, red, from 0 to 255; a grey canvas takes the luma
  float opacity = 1;  // from 0 to 1
};

// The colour of what `Call::scalar` or `cv::mean` gives.
inline cv::Vec3f colour_of(const cv::Scalar& scalar) {
  return cv::Vec3d(scalar[0], scalar[1], scalar[2]);
}

// Where a sprite goes: its centre, its size in pixels, and the angle of its x axis.
struct Placement {
  cv::Point2f centre;
  cv::Size2f size;
  float angle = 0;
};

// What the ink's colour does to a sprite.
enum class Tint {
  none,      // the sprite keeps its colours
  flat,      // only its alpha counts
  multiply,  // white becomes the ink
  shaded,    // its mean colour becomes the ink, and its light and shade stay
};

class Marks {
 public:
  // A line with round ends and joins. It is one mark: where it crosses itself it is no darker. One
  // thinner than a pixel is that much fainter.
  void line(PathView path, float width, Ink ink);
  void line(cv::Point2f from, cv::Point2f to, float width, Ink ink);

  // The same with a width for each point, and with one that swells from `tip` x `width` at both
  // ends, like the stroke of a pen.
  void line(PathView path, std::span<const float> widths, Ink ink);
  void tapered_line(PathView path, float width, Ink ink, float tip = 0.15F);

  // The line around a polygon.
  void outline(PathView corners, float width, Ink ink);

  void disc(cv::Point2f centre, float radius, Ink ink);

  // Filled by the even-odd rule, so a ring inside another is a hole. The ground shows faintly
  // between polygons that abut, unless they are also outlined with a width of 1.
  void polygon(PathView corners, Ink ink);
  void polygon(std::span<const Path> rings, Ink ink);

  // The sprite must live until the marks are drawn.
  void stamp(const Sprite& sprite, Placement placement, Ink ink = {}, Tint tint = Tint::none);

  std::size_t size() const { return marks_.size(); }

  // Draws on 1, 3 or 4 channels (straight alpha) of 8-bit or float samples, in parallel by bands of
  // rows. The result does not depend on the thread count.
  void draw_on(cv::Mat& canvas) const { draw_all({this, 1}, canvas); }

  // The same for several lists, one after the other.
  static void draw_all(std::span<const Marks> lists, cv::Mat& canvas);

 private:
  friend class Band;

  // A point of a line with its radius, or a corner of a polygon.
  struct Vertex {
    cv::Point2f at;
    float radius;
  };
  struct Line {
    std::size_t first, count;
  };
  // Each ring ends on its first corner; a negative radius marks the start of a ring.
  struct Polygon {
    std::size_t first, count;
  };
  struct Stamp {
    const Sprite* sprite;
    Placement placement;
    Tint tint;
  };
  struct Mark {
    std::variant<Line, Polygon, Stamp> shape;
    Ink ink;
    cv::Rect2f box;
  };

  template <typename Shape>
  void add_vertices_from(std::size_t first, Ink ink);
  template <typename WidthAt>
  void add_line(PathView path, const WidthAt& width_at, Ink ink);
  void add_ring(PathView corners);

  std::vector<Mark> marks_;
  std::vector<Vertex> vertices_;
};

// Calls `plan(index, marks)` for 0 to `count` - 1 on all cores, and draws the marks in the order of
// the indices. No plan may read the canvas. The marks are drawn in batches, so that however many
// there are, few are held at a time.
template <typename Plan>
void draw_in_order(cv::Mat& canvas, std::size_t count, const Plan& plan) {
  constexpr std::size_t lists_per_batch = 64;
  const std::size_t per_list = std::clamp<std::size_t>(count / lists_per_batch + 1, 1, 1024);
  for (std::size_t start = 0; start < count; start += per_list * lists_per_batch) {
    std::vector<Marks> lists(lists_per_batch);
    for_each_index(lists_per_batch, [&](int list) {
      const std::size_t first = start + list * per_list;
      for (std::size_t i = first; i < std::min(count, first + per_list); ++i) plan(i, lists[list]);
    });
    Marks::draw_all(lists, canvas);
  }
}

}  // namespace quorle::host
