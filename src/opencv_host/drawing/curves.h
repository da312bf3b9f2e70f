// Paths, and smooth curves as paths. As in OpenCV, whole coordinates are the centres of pixels.
#pragma once

#include <cmath>
#include <span>
#include <vector>

#include <opencv2/core/types.hpp>

namespace quorle::host {

using Path = std::vector<cv::Point2f>;
using PathView = std::span<const cv::Point2f>;

// Whether a path's last point leads back to its first.
enum class Ends { open, closed };

inline float length_of(cv::Point2f step) { return std::sqrt(step.dot(step)); }
float length_of(PathView path);

// Angles are in radians from the x axis, clockwise on the screen.
inline cv::Point2f heading(float angle) { return {std::cos(angle), std::sin(angle)}; }
inline float angle_of(cv::Point2f step) { return std::atan2(step.y, step.x); }
inline cv::Point2f quarter_turn(cv::Point2f step) { return {-step.y, step.x}; }

// The step scaled to length 1; one without length points along x.
inline cv::Point2f unit(cv::Point2f step) {
  const float length = length_of(step);
  return length > 1e-6F ? step / length : cv::Point2f(1, 0);
}

// A Catmull-Rom spline through the points. A closed one repeats its first point at the end.
Path curve_through(PathView points, Ends ends = Ends::open);

// A quadratic B-spline, which rounds the corners off and never overshoots. An open one keeps its
// two ends; a closed one repeats its first point at the end.
Path curve_within(PathView points, Ends ends = Ends::open);

// Points at equal distances along the path, as near to `spacing` as keeps both of its ends.
Path evenly_spaced(PathView path, float spacing);

// The direction of travel at a point of the path, of length 1.
cv::Point2f tangent_at(PathView path, std::size_t index);

// The corners of a regular polygon, the first at `angle` from the centre.
Path regular_polygon(cv::Point2f centre, float radius, int corners, float angle = 0);

}  // namespace quorle::host
