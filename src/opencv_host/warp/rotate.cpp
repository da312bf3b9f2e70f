/*
 * Turns a picture about its centre by any angle, on a canvas of its own size or one grown to hold
 * all of it. The angle becomes a cosine and sine, these a matrix from canvas to source, and
 * draw_projected samples through it onto a prepared ground.
 */
#include <cmath>
#include <numbers>

#include "host/warp.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/warp/projection.h"

namespace quorle::host {
namespace {

// The cosine and the sine, exact at right angles so that those turns only move pixels.
cv::Vec2d direction_of(double degrees) {
  const double within_a_turn = std::fmod(degrees, 360);
  const double radians = within_a_turn * std::numbers::pi / 180;
  const cv::Vec2d direction(std::cos(radians), std::sin(radians));
  if (std::fmod(within_a_turn, 90) != 0) return direction;
  return {std::round(direction[0]), std::round(direction[1])};
}

// Takes a point of the turned picture back to the source. Their centres correspond.
cv::Matx33d turning_back(cv::Vec2d direction, cv::Size source, cv::Size turned) {
  const auto moving = [](cv::Size size, double share) {
    return cv::Matx33d(1, 0, size.width * share, 0, 1, size.height * share, 0, 0, 1);
  };
  const cv::Matx33d turn(direction[0], -direction[1], 0, direction[1], direction[0], 0, 0, 0, 1);
  // Applied from right to left. At 90 degrees, a 400 by 300 source fills 300 by 400, and the
  // canvas's first pixel reads the source's top right one: a positive angle turns
  // counter-clockwise.
  return moving(source, 0.5) * turn * moving(turned, -0.5);
}

}  // namespace

void rotate_in_place(Image source, Image destination, double angle, Extent extent,
                     std::optional<Colour> ground) {
  const Call call("rotate_in_place");
  const cv::Mat original = call.read(source);
  // Without a ground colour the picture needs alpha, so that what it leaves uncovered stays
  // transparent.
  const cv::Mat pixels = with_channels(original, std::max(original.channels(), ground ? 3 : 4));
  const cv::Vec2d direction = direction_of(call.finite("angle", angle));
  const double cosine = std::abs(direction[0]);
  const double sine = std::abs(direction[1]);
  // The absolute values make this the bounding box in every quadrant; at its own size, a turned
  // picture can lose its corners.
  const cv::Size size = extent == Extent::own_size
                            ? pixels.size()
                            : call.pixels(Size{pixels.cols * cosine + pixels.rows * sine,
                                               pixels.cols * sine + pixels.rows * cosine});
  cv::Mat turned = filled(size, pixels.type(), ground ? call.scalar(*ground) : cv::Scalar());
  draw_projected(pixels, turned, turning_back(direction, pixels.size(), size));
  call.write(destination, turned);
}

}  // namespace quorle::host
