// Each pixel is traced backwards through a field of motion that fades out at the radius. Going in
// small steps, rather than in one jump, is what keeps a strong warp from folding.
#include "host/liquify.h"

#include <cmath>
#include <numbers>

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

constexpr int steps = 8;
constexpr double farthest = 1e7;

// 1 over the largest value of r (1 - r^2)^2: it makes the fastest ring move by the strength.
constexpr double ring_gain = 3.5;

// One step of the motion at the place p, in radii from the centre, before it fades:
// shift + spread x p + turn x p turned by a right angle.
struct Motion {
  cv::Point2f centre;
  float radius;
  cv::Point2f shift;
  float spread = 0;
  float turn = 0;
};

Motion motion_of(const Call& call, const LocalWarp& warp) {
  const double radius = std::clamp(call.positive("radius", warp.radius), 1 / farthest, farthest);
  const double angle =
      std::fmod(call.finite("direction", warp.direction), 360) * std::numbers::pi / 180;
  const double way = call.clamped("strength", warp.strength, 0, 2 * radius) / radius;
  Motion motion{.centre = cv::Point2d(call.clamped("x", warp.centre.x, -farthest, farthest),
                                      call.clamped("y", warp.centre.y, -farthest, farthest)),
                .radius = static_cast<float>(radius)};
  const auto spread = static_cast<float>(ring_gain * std::min(way, 1.0) / steps);
  const auto turn = static_cast<float>(ring_gain * way / steps);
  switch (warp.mode) {
    case WarpMode::push:
      motion.shift = cv::Point2d(std::cos(angle), std::sin(angle)) * (way / steps);
      break;
    case WarpMode::grow: motion.spread = spread; break;
    case WarpMode::shrink: motion.spread = -spread; break;
    case WarpMode::swirl: motion.turn = warp.direction < 0 ? -turn : turn; break;
    default: call.fail("there is no mode ", static_cast<int>(warp.mode));
  }
  return motion;
}

// Where the pixels of a row, from `first` on, come from.
QUORLE_VECTORISED void trace_row(Motion motion, cv::Point first, int width, float* __restrict xs,
                                 float* __restrict ys) {
  const auto row = static_cast<float>(first.y);
  for (int i = 0; i < width; ++i) {
    const auto column = static_cast<float>(first.x + i);
    const float start_x = (column - motion.centre.x) / motion.radius;
    const float start_y = (row - motion.centre.y) / motion.radius;
    float moved_x = 0;
    float moved_y = 0;
#pragma GCC unroll 8
    for (int step = 0; step < steps; ++step) {
      const float x = start_x + moved_x;
      const float y = start_y + moved_y;
      const float inside = std::max(1 - x * x - y * y, 0.0F);
      const float fade = inside * inside;
      // The turn is an exact rotation, by way of the tangent of half its angle.
      const float tangent = motion.turn * fade / 2;
      const float sine = 2 * tangent / (1 + tangent * tangent);
      const float outwards = motion.spread * fade + sine * tangent;
      moved_x -= motion.shift.x * fade + outwards * x - sine * y;
      moved_y -= motion.shift.y * fade + outwards * y + sine * x;
    }
    xs[i] = column + moved_x * motion.radius;
    ys[i] = row + moved_y * motion.radius;
  }
}

}  // namespace

void liquify(Image source, Image destination, const LocalWarp& warp) {
  const Call call("liquify");
  const cv::Mat pixels = call.read(source);
  const Motion motion = motion_of(call, warp);
  const double reach = motion.radius + 1;
  const cv::Rect area =
      call.pixels(Rect{motion.centre.x - reach, motion.centre.y - reach, 2 * reach, 2 * reach}) &
      cv::Rect({}, pixels.size());
  if (area.empty() || warp.strength <= 0) return call.write(destination, pixels);

  const cv::Mat result = copy_of(pixels);
  for_each_strip(area.height, [&](cv::Range rows) {
    cv::Mat_<float> xs(rows.size(), area.width);
    cv::Mat_<float> ys(rows.size(), area.width);
    for (int y = 0; y < rows.size(); ++y)
      trace_row(motion, {area.x, area.y + rows.start + y}, area.width, xs[y], ys[y]);
    cv::remap(pixels, result(area).rowRange(rows), xs, ys, cv::INTER_CUBIC, cv::BORDER_REPLICATE);
  });
  call.write(destination, result);
}

}  // namespace quorle::host
