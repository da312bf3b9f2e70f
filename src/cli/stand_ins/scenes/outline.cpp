/*
 * Builds polygons for the templates and reshapes them. Ovals, boxes, arcs and blobs are made from
 * plain points, and the other functions take such an outline and return a changed copy, so calls
 * can be nested. Curves are short straight steps, and y grows downwards. Closed outlines have to
 * run clockwise and leave out the repeated first point, because growing them and placing jigsaw
 * knobs both derive the outer side from the direction of travel.
 */
#include "cli/stand_ins/scenes/outline.h"

#include <array>
#include <cmath>
#include <numbers>

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/noise.h"

namespace quorle::cli::sets {
namespace {

// Fine enough for large discs: at radius 718 the straight steps stray from the circle by about
// 0.14 pixels.
constexpr int circle_steps = 160;

Point between(Point a, Point b, double share) {
  return {std::lerp(a.x, b.x, share), std::lerp(a.y, b.y, share)};
}

// The floor keeps divisions by this finite when two neighbouring points coincide.
double distance(Point a, Point b) { return std::max(std::hypot(b.x - a.x, b.y - a.y), 1e-9); }

// Calls `visit(before, corner, after)` all the way round.
template <typename Visit>
void for_each_corner(const Outline& outline, const Visit& visit) {
  const std::size_t count = outline.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Adding the count before subtracting one keeps the unsigned index from wrapping at the first
    // corner. An empty outline never gets here, so there is no modulo by zero.
    visit(outline[(i + count - 1) % count], outline[i], outline[(i + 1) % count]);
  }
}

// Row by row, unlike the clockwise order of a box. The transform pairs corners by index, so both
// of its quads must come through here.
std::array<cv::Point2f, 4> corners_of(const Quad& quad) {
  const auto as_float = [](Point point) { return cv::Point2f(cv::Point2d(point.x, point.y)); };
  return {as_float(quad.top_left), as_float(quad.top_right), as_float(quad.bottom_left),
          as_float(quad.bottom_right)};
}

Quad quad_at(Rect rect) {
  const auto [x, y, width, height] = rect;
  return {{x, y}, {x + width, y}, {x, y + height}, {x + width, y + height}};
}

// One side of a jigsaw piece, without its last point; `knob` is 1 for a knob and -1 for a socket.
void add_jigsaw_side(Outline& outline, Point from, Point to, double knob) {
  // Takes x as a share of the side and y as a height in side lengths. On a top side 172 long,
  // (0.5, 0.25) lands 43 pixels above the middle.
  const auto add = [&](Point on_side) {
    const Point base = between(from, to, on_side.x);
    const double out = knob * on_side.y;
    outline.push_back({base.x + (to.y - from.y) * out, base.y - (to.x - from.x) * out});
  };
  add({0, 0});
  add({0.41, 0});
  // The arc spans more than half a circle, so the head, 0.24 of the side across, is wider than its
  // neck and interlocks. Its y is negated because heights count outwards here.
  for (const Point point : arc({0.5, -0.13}, 0.12, 0.37, 1.13)) add({point.x, -point.y});
  add({0.59, 0});
}

}  // namespace

Point around(Point centre, double radius, double turns) {
  const double angle = 2 * std::numbers::pi * turns;
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

Outline oval(Point centre, Size radii) {
  Outline outline;
  for (double step = 0; step < circle_steps; ++step) {
    const Point unit = around({}, 1, step / circle_steps);
    outline.push_back({centre.x + radii.width * unit.x, centre.y + radii.height * unit.y});
  }
  return outline;
}

Outline box(Rect rect, double corner) { return box(quad_at(rect), corner); }

Outline box(const Quad& quad, double corner) {
  const Outline outline{quad.top_left, quad.top_right, quad.bottom_right, quad.bottom_left};
  return corner > 0 ? rounded(outline, corner) : outline;
}

Outline blob(Point centre, double radius, double roughness, int lobes, std::uint32_t seed) {
  Outline outline;
  for (int step = 0; step < 2 * lobes; ++step) {
    // Points lie alternately outside and inside the radius, so each lobe takes two of them.
    const double swing = (step % 2 == 0 ? 1 : -1) * host::unit_noise(step, 0, seed);
    outline.push_back(around(centre, radius * (1 + roughness * swing), 0.5 * step / lobes));
  }
  // A reach this long hits the limit in the rounding, which turns the zigzag into a smooth curve.
  return rounded(outline, radius);
}

Outline arc(Point centre, double radius, double from, double to) {
  constexpr double steps = 32;
  Outline line;
  // Includes both ends, hence 33 points.
  for (double step = 0; step <= steps; ++step) {
    line.push_back(around(centre, radius, std::lerp(from, to, step / steps)));
  }
  return line;
}

Outline jigsaw_piece(Rect cell, int column, int row) {
  const Outline body =
      box(rect_at({cell.x + column * cell.width, cell.y + row * cell.height}, cell.size()));
  Outline outline;
  // The sign flips before each side, so piece (0, 0) has a socket on top and a knob on the right;
  // piece (1, 0) starts the other way and has the matching socket on its left. Negative odd sums
  // give -1, which still counts as odd.
  double knob = (column + row) % 2 == 0 ? 1 : -1;
  for_each_corner(body, [&](Point, Point corner, Point next) {
    add_jigsaw_side(outline, corner, next, knob = -knob);
  });
  return outline;
}

Outline rounded(const Outline& outline, double reach) {
  constexpr double steps = 12;
  Outline result;
  for_each_corner(outline, [&](Point before, Point corner, Point after) {
    const auto towards = [&](Point end) {
      // Stopping just short of the middle keeps the curves of neighbouring corners from meeting or
      // crossing.
      return between(corner, end, std::min(reach / distance(corner, end), 0.499));
    };
    for (double step = 0; step <= steps; ++step) {
      const double t = step / steps;
      // A quadratic Bezier curve with the corner as its control point.
      result.push_back(
          between(between(towards(before), corner, t), between(corner, towards(after), t), t));
    }
  });
  return result;
}

Outline grown(const Outline& outline, double by) {
  // Points outwards for a clockwise outline: a top edge running right gives (0, -1), which is up.
  const auto normal = [](Point a, Point b) {
    return cv::Point2d(b.y - a.y, a.x - b.x) / distance(a, b);
  };
  Outline result;
  for_each_corner(outline, [&](Point before, Point corner, Point after) {
    const cv::Point2d in = normal(before, corner);
    const cv::Point2d out = normal(corner, after);
    // At a square corner the factor is `by` itself, so 16 moves a box corner by 16 both ways. The
    // floor of 0.25 limits the spike at very sharp corners.
    const cv::Point2d mitre = (in + out) * (by / std::max(1 + in.dot(out), 0.25));
    result.push_back({corner.x + mitre.x, corner.y + mitre.y});
  });
  return result;
}

Outline moved(Outline outline, Point by) {
  for (Point& point : outline) point = {point.x + by.x, point.y + by.y};
  return outline;
}

Outline mapped(Outline outline, Rect from, const Quad& to) {
  const cv::Matx33d map =
      cv::getPerspectiveTransform(corners_of(quad_at(from)).data(), corners_of(to).data());
  for (Point& point : outline) {
    const cv::Vec3d landed = map * cv::Vec3d(point.x, point.y, 1);
    // The division by the third coordinate is what makes the perspective.
    point = {landed[0] / landed[2], landed[1] / landed[2]};
  }
  return outline;
}

}  // namespace quorle::cli::sets
