/*
 * Turns lists of points into smooth or evenly spaced paths of straight chords. Both spline
 * functions fetch control points through `point_at`, which settles what lies beyond the ends, and
 * hand one cubic at a time to `add_cubic`. That starts from the path's last point, so a curve
 * needs its first point before any piece is added.
 */
#include "opencv_host/drawing/curves.h"

#include <algorithm>
#include <numbers>

namespace quorle::host {
namespace {

// How far a chord may stray from its curve, in pixels.
constexpr float flatness = 0.08F;
constexpr float most_chords = 64;

// Adds a cubic Bezier curve, without its first point, to the path that ends there.
void add_cubic(Path& path, cv::Point2f b, cv::Point2f c, cv::Point2f d) {
  const cv::Point2f a = path.back();
  // The second differences of the control points bound how far a chord strays: 0.75 x bend /
  // chords squared. A bend of 3 gives the root of 28.1, so 6 chords; a bend of 0 gives none, and
  // only `d` is added.
  const float bend = std::max(length_of(a - 2 * b + c), length_of(b - 2 * c + d));
  const int chords = cvCeil(std::min(most_chords, std::sqrt(0.75F * bend / flatness)));
  for (int chord = 1; chord < chords; ++chord) {
    const float t = static_cast<float>(chord) / static_cast<float>(chords);
    const float s = 1 - t;
    path.push_back(s * s * s * a + 3 * s * s * t * b + 3 * s * t * t * c + t * t * t * d);
  }
  path.push_back(d);
}

// Closed, index -1 is the last point and `count` the first; open, they repeat the nearest end.
cv::Point2f point_at(PathView points, int index, Ends ends) {
  const int count = static_cast<int>(points.size());
  return points[ends == Ends::closed ? (index + count) % count : std::clamp(index, 0, count - 1)];
}

}  // namespace

float length_of(PathView path) {
  double length = 0;
  for (std::size_t i = 1; i < path.size(); ++i) length += length_of(path[i] - path[i - 1]);
  return static_cast<float>(length);
}

Path curve_through(PathView points, Ends ends) {
  if (points.size() < 3) return {points.begin(), points.end()};
  const auto at = [&](int index) { return point_at(points, index, ends); };
  Path curve{points.front()};
  const int pieces = static_cast<int>(points.size()) - (ends == Ends::open ? 1 : 0);
  for (int i = 0; i < pieces; ++i) {
    // Handles in proportion to the piece itself keep a short piece between long ones from looping.
    const float handle = length_of(at(i + 1) - at(i)) / 3;
    add_cubic(curve, at(i) + handle * unit(at(i + 1) - at(i - 1)),
              at(i + 1) - handle * unit(at(i + 2) - at(i)), at(i + 1));
  }
  return curve;
}

Path curve_within(PathView points, Ends ends) {
  if (points.size() < 3) return {points.begin(), points.end()};
  const auto at = [&](int index) { return point_at(points, index, ends); };
  // Open, `at(-1)` equals `at(0)`, so the curve starts on the first point; closed, it starts
  // halfway between the last and the first.
  Path curve{(at(-1) + at(0)) / 2};
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    const cv::Point2f end = (at(i) + at(i + 1)) / 2;
    // A quadratic piece with `at(i)` as its control point, raised to a cubic: each handle lies two
    // thirds of the way there.
    add_cubic(curve, (curve.back() + 2 * at(i)) / 3, (end + 2 * at(i)) / 3, end);
  }
  return curve;
}

Path evenly_spaced(PathView path, float spacing) {
  if (path.size() < 2) return {path.begin(), path.end()};
  const double length = length_of(path);
  const int steps = std::max(1, cvRound(length / std::max(spacing, 0.25F)));
  Path spaced{path.front()};
  spaced.reserve(steps + 1);
  std::size_t next = 1;
  double passed = 0;
  double piece = length_of(path[1] - path[0]);
  for (int step = 1; step < steps; ++step) {
    // Taken from the whole length each time, so rounding does not add up. Length 10 at spacing 3
    // gives 3 steps, with points at 3.33 and 6.67.
    const double wanted = length * step / steps;
    while (passed + piece < wanted && next + 1 < path.size()) {
      passed += piece;
      ++next;
      piece = length_of(path[next] - path[next - 1]);
    }
    const double share = piece > 0 ? std::min((wanted - passed) / piece, 1.0) : 0;
    spaced.push_back(path[next - 1] + (path[next] - path[next - 1]) * share);
  }
  spaced.push_back(path.back());
  return spaced;
}

// The path must not be empty. At either end the point itself stands in for the missing neighbour.
cv::Point2f tangent_at(PathView path, std::size_t index) {
  return unit(path[std::min(index + 1, path.size() - 1)] - path[index > 0 ? index - 1 : 0]);
}

Path regular_polygon(cv::Point2f centre, float radius, int corners, float angle) {
  const float turn = 2 * std::numbers::pi_v<float> / static_cast<float>(corners);
  Path polygon;
  for (int corner = 0; corner < corners; ++corner) {
    polygon.push_back(centre + radius * heading(angle + turn * static_cast<float>(corner)));
  }
  return polygon;
}

}  // namespace quorle::host
