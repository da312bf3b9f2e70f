// Each pixel is traced backwards through the warp. A push or a swirl follows a field of motion that
// fades out at the radius, in small steps rather than one jump, which keeps it from folding.
// Growing and shrinking scale each distance from the centre in one go, by a factor whose rate of
// change stays bounded: the picture neither folds nor piles up into a ring at the radius.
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

// The most that growing or shrinking scales distances by at the centre is 1 / (1 - this). Past it
// an eye turns into a disc of pupil.
constexpr double most_spread = 0.78;
// The farthest a push carries the centre, in radii, before it fades. The motion slows towards the
// radius, so what is pushed farther piles up there into a hard crescent.
constexpr double farthest_push = 0.9;

// `value` as is while it is small, bending smoothly towards `most`.
double kneed(double value, double most) {
  const double share = value / most;
  return value / std::sqrt(std::sqrt(1 + share * share * share * share));
}

// A place p, in radii from the centre, comes from p (1 - grow x fade(p)), or from the place that
// shrinking takes there, shrinking being growing undone. It then follows, in steps, the motion
// shift + turn x p turned by a right angle, faded.
struct Motion {
  cv::Point2f centre;
  float radius;
  cv::Point2f shift;
  float grow = 0;
  float shrink = 0;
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
  const auto spread = static_cast<float>(kneed(ring_gain * std::min(way, 1.0), most_spread));
  const auto turn = static_cast<float>(ring_gain * way / steps);
  switch (warp.mode) {
    case WarpMode::push:
      motion.shift =
          cv::Point2d(std::cos(angle), std::sin(angle)) * (kneed(way, farthest_push) / steps);
      break;
    case WarpMode::grow: motion.grow = spread; break;
    case WarpMode::shrink: motion.shrink = spread; break;
    case WarpMode::swirl: motion.turn = warp.direction < 0 ? -turn : turn; break;
    default: call.fail("there is no mode ", static_cast<int>(warp.mode));
  }
  return motion;
}

// How much farther from the centre than a place at the squared distance r2 its pixel comes from.
// The slope of r x fade lies between -0.8 and 1, so growing by less than 1 keeps the order of
// distances, and so does shrinking, which is its inverse: m such that m (1 - shrink x fade(m r)) =
// 1, found by Newton's method from m = 1.
QUORLE_INLINE float scale_at(const Motion& motion, float r2) {
  const float inside = std::max(1 - r2, 0.0F);
  float m = 1 - motion.grow * inside * inside;
  if (motion.shrink == 0) return m;
  for (int step = 0; step < 5; ++step) {
    const float left = std::max(1 - m * m * r2, 0.0F);
    const float error = m * (1 - motion.shrink * left * left) - 1;
    m -= error / (1 - motion.shrink * left * (left - 4 * m * m * r2));
  }
  return m;
}

// Where the pixels of a row, from `first` on, come from.
QUORLE_VECTORISED void trace_row(Motion motion, cv::Point first, int width, float* __restrict xs,
                                 float* __restrict ys) {
  const auto row = static_cast<float>(first.y);
  for (int i = 0; i < width; ++i) {
    const auto column = static_cast<float>(first.x + i);
    const float start_x = (column - motion.centre.x) / motion.radius;
    const float start_y = (row - motion.centre.y) / motion.radius;
    const float scaled = scale_at(motion, start_x * start_x + start_y * start_y) - 1;
    float moved_x = scaled * start_x;
    float moved_y = scaled * start_y;
#pragma GCC unroll 8
    for (int step = 0; step < steps; ++step) {
      const float x = start_x + moved_x;
      const float y = start_y + moved_y;
      const float inside = std::max(1 - x * x - y * y, 0.0F);
      const float fade = inside * inside;
      // The turn is an exact rotation, by way of the tangent of half its angle.
      const float tangent = motion.turn * fade / 2;
      const float sine = 2 * tangent / (1 + tangent * tangent);
      const float outwards = sine * tangent;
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
