#include <cmath>
#include <numbers>

#include "host/warp.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/warp/projection.h"
#include "opencv_host/warp/sampling.h"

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
  return moving(source, 0.5) * turn * moving(turned, -0.5);
}

// Where a position on the canvas falls within a cell, for sampling a cell that has a border of one
// pixel.
QUORLE_INLINE float within_cell(double position, double length, Repeat repeat) {
  const double period = repeat == Repeat::mirrored ? 2 * length : length;
  const double phase = position - std::floor(position / period) * period;
  return static_cast<float>((phase > length ? period - phase : phase) + 0.5);
}

template <typename Form>
QUORLE_VECTORISED void tile_row(const cv::Mat& bordered, Repeat repeat, const cv::Vec3d first,
                                const cv::Vec2d step, std::uint8_t* row, int width) {
  const cv::Size2d cell(bordered.cols - 2, bordered.rows - 2);
  for (int x = 0; x < width; ++x) {
    Form::store(row, x,
                Form::sample(bordered, within_cell(first[0] + x * step[0], cell.width, repeat),
                             within_cell(first[1] + x * step[1], cell.height, repeat)));
  }
}

}  // namespace

void rotate_in_place(Image source, Image destination, double angle, Extent extent,
                     std::optional<Colour> ground) {
  const Call call("rotate_in_place");
  const cv::Mat original = call.read(source);
  const cv::Mat pixels = with_channels(original, std::max(original.channels(), ground ? 3 : 4));
  const cv::Vec2d direction = direction_of(call.finite("angle", angle));
  const double cosine = std::abs(direction[0]);
  const double sine = std::abs(direction[1]);
  const cv::Size size = extent == Extent::own_size
                            ? pixels.size()
                            : call.pixels(Size{pixels.cols * cosine + pixels.rows * sine,
                                               pixels.cols * sine + pixels.rows * cosine});
  cv::Mat turned = filled(size, pixels.type(), ground ? call.scalar(*ground) : cv::Scalar());
  draw_projected(pixels, turned, turning_back(direction, pixels.size(), size));
  call.write(destination, turned);
}

void tile_turned(Image cell, Image destination, TurnedTiling tiling, Rect window) {
  const Call call("tile_turned");
  const cv::Size canvas = call.pixels(tiling.canvas);
  const cv::Vec2d direction = direction_of(call.finite("angle", tiling.angle));
  const cv::Matx33d to_canvas = turning_back(direction, canvas, canvas);
  const cv::Point origin = call.pixels(window.origin());
  cv::Mat bordered;
  cv::copyMakeBorder(call.read(cell), bordered, 1, 1, 1, 1,
                     tiling.repeat == Repeat::mirrored ? cv::BORDER_REFLECT : cv::BORDER_WRAP);
  cv::Mat result(call.pixels(window.size()), bordered.type());
  with_pixel_form(result.type(), [&]<typename Form>(Form) {
    for_each_row(result.rows, [&](int y) {
      const cv::Vec3d first = to_canvas * cv::Vec3d(origin.x + 0.5, origin.y + y + 0.5, 1);
      tile_row<Form>(bordered, tiling.repeat, first, direction, result.ptr(y), result.cols);
    });
  });
  call.write(destination, result);
}

}  // namespace quorle::host
