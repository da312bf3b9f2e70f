#include <array>
#include <cmath>

#include "host/warp.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/warp/projection.h"

namespace quorle::host {
namespace {

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The longer of each pair of opposite sides.
Size longest_sides(const Quad& q) {
  return {std::max(distance(q.top_left, q.top_right), distance(q.bottom_left, q.bottom_right)),
          std::max(distance(q.top_left, q.bottom_left), distance(q.top_right, q.bottom_right))};
}

// Twice the signed area of a triangle.
double turn(Point a, Point b, Point c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The projective map that takes the unit square onto the quad (Heckbert 1989).
cv::Matx33d from_unit_square(const Call& call, const Quad& quad) {
  const auto [a, b, c, d] = quad;
  call.check_finite({a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y});
  // A corner's homogeneous weight is the area of the triangle of the other three.
  const std::array weights{turn(b, d, c), turn(a, d, c), turn(a, b, d), turn(a, b, c)};
  const double extent = longest_sides(quad).longer();
  for (const double weight : weights) {
    if (!(std::abs(weight) > 1e-12 * std::max(1.0, extent * extent))) {
      call.fail("the quad (", a.x, ", ", a.y, "), (", b.x, ", ", b.y, "), (", c.x, ", ", c.y,
                "), (", d.x, ", ", d.y, ") has no area: three of its corners are in line");
    }
  }
  // The horizon cuts a quad that is not convex; the side with its middle counts as the front.
  const double unit = std::copysign(weights[0], weights[0] + weights[3]);
  const auto weighted = [&](Point p, double weight) {
    return cv::Vec3d(p.x, p.y, 1) * (weight / unit);
  };
  const cv::Vec3d origin = weighted(a, weights[0]);
  const cv::Vec3d across = weighted(b, weights[1]) - origin;
  const cv::Vec3d down = weighted(c, weights[2]) - origin;
  return {across[0], down[0],   origin[0], across[1], down[1],
          origin[1], across[2], down[2],   origin[2]};
}

// The length to bring a side of the source to before it is sampled. Area averaging is the better
// and cheaper way to shrink a lot, and cubic interpolation the sharper way to enlarge.
int prepared_length(int length, double scale, int canvas_side) {
  constexpr double shrink_below = 0.6;
  constexpr double enlarge_above = 1.6;
  if (scale < shrink_below) return std::max(1, cvCeil(length * scale));
  if (scale < enlarge_above) return length;
  return std::max(length, cvCeil(std::min<double>(length * scale, canvas_side)));
}

}  // namespace

void perspective(Image source, Image destination, Quad from, Quad to, Surround surround) {
  const Call call("perspective");
  const cv::Matx33d to_source = from_unit_square(call, from) * from_unit_square(call, to).inv();
  const double bleed = call.clamped("bleed", surround.bleed, 0, 2);
  const cv::Mat pixels = call.read(source);
  cv::Mat& canvas = call.edit(destination, pixels.channels() > 1 || surround.colour ? 3 : 1);
  if (surround.colour) canvas = filled(canvas.size(), canvas.type(), call.scalar(*surround.colour));

  const Size before = longest_sides(from);
  const Size after = longest_sides(to);
  const cv::Size size(prepared_length(pixels.cols, after.width / before.width, canvas.cols),
                      prepared_length(pixels.rows, after.height / before.height, canvas.rows));
  const cv::Mat prepared =
      with_depth(with_channels(resized(pixels, size), canvas.channels()), canvas.depth());
  const cv::Vec3d scale(1.0 * size.width / pixels.cols, 1.0 * size.height / pixels.rows, 1);
  draw_projected(prepared, canvas, cv::Matx33d::diag(scale) * to_source, bleed);
}

}  // namespace quorle::host
