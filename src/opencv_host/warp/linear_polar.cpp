/*
 * Turns a picture into a polar map and back, and shifts a picture vertically. A map row is an
 * angle and a column a distance from the centre, with the last column ending on the ellipse
 * inscribed in the picture. The pixel form is settled once; then each canvas row goes to
 * unwrap_row for the forward direction and to wrap_row otherwise.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "host/warp.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/warp/sampling.h"

namespace quorle::host {
namespace {

constexpr float full_turn = 2 * std::numbers::pi_v<float>;

cv::Point2f half_of(const cv::Mat& pixels) { return cv::Point2f(cv::Size2f(pixels.size())) / 2; }

// A row of the map is a wedge of the picture, some three pixels wide at the rim, so it averages
// that many spokes.
template <typename Form>
QUORLE_VECTORISED void unwrap_row(const cv::Mat& picture, cv::Mat& map, int y) {
  constexpr int spoke_count = 3;
  const cv::Point2f half = half_of(picture);
  cv::Point2f spokes[spoke_count];
  for (int i = 0; i < spoke_count; ++i) {
    const float angle = full_turn * (static_cast<float>(y * spoke_count + i) + 0.5F) /
                        static_cast<float>(map.rows * spoke_count);
    // Divided by the column count, a spoke is the step of one map column, so `x + 0.5` steps reach
    // the middle of column x. The middle spoke of row y lies at (y + 0.5) / rows of a turn.
    spokes[i] = cv::Point2f(half.x * std::cos(angle), half.y * std::sin(angle)) / map.cols;
  }
  const cv::Point2f centre = half - cv::Point2f(0.5F, 0.5F);
  std::uint8_t* row = map.ptr(y);
  for (int x = 0; x < map.cols; ++x) {
    Lanes sum{};
    for (const cv::Point2f& spoke : spokes) {
      const cv::Point2f at = centre + spoke * (static_cast<float>(x) + 0.5F);
      sum += Form::sample(picture, at.x, at.y);
    }
    Form::store(row, x, sum / static_cast<float>(spoke_count));
  }
}

// The mean of the map's `column` over an `arc` around `angle`, both in rows. Towards the centre one
// pixel spans ever more rows. The map has its last row repeated above it and its first below.
template <typename Form>
QUORLE_INLINE Lanes mean_over_arc(const cv::Mat& looped, float column, float angle, float arc) {
  constexpr float most_taps = 32;
  const auto rows = static_cast<float>(looped.rows - 2);
  const float taps = std::min(std::ceil(arc), most_taps);
  Lanes sum{};
  for (float tap = 0.5F; tap < taps; ++tap) {
    const float row = angle + (tap / taps - 0.5F) * arc;
    // The floor brings negative rows into range too, and the 0.5 is the added top row less half a
    // pixel. With 360 rows, -1 becomes 359 and is read at 359.5, halfway between map rows 358 and
    // 359.
    sum += Form::sample(looped, column, row - std::floor(row / rows) * rows + 0.5F);
  }
  return sum / taps;
}

template <typename Form>
QUORLE_VECTORISED void wrap_row(const cv::Mat& looped, cv::Mat& picture, int y, bool extended) {
  const cv::Point2f half = half_of(picture);
  const float disc_radius = std::min(half.x, half.y);
  const float rows_per_radian = static_cast<float>(looped.rows - 2) / full_turn;
  const float down = (static_cast<float>(y) + 0.5F) / half.y - 1;
  std::uint8_t* row = picture.ptr(y);
  for (int x = 0; x < picture.cols; ++x) {
    const float across = (static_cast<float>(x) + 0.5F) / half.x - 1;
    const float radius = std::sqrt(across * across + down * down);
    // Fades over one pixel, with 0.5 right on the ellipse. Extended output fills the corners as
    // well, where sampling clamps to the map's last column.
    const float coverage = extended ? 1 : (1 - radius) * disc_radius + 0.5F;
    if (coverage <= 0) continue;
    // A pixel r pixels from the centre spans 1 / r radians: with 360 rows and r = 10, that is 5.7
    // rows and 6 taps. The lower bound keeps the arc within a full turn and the divisor above
    // zero.
    const Lanes pixel =
        mean_over_arc<Form>(looped, radius * static_cast<float>(looped.cols) - 0.5F,
                            std::atan2(down, across) * rows_per_radian,
                            rows_per_radian / std::max(radius * disc_radius, 1 / full_turn));
    Form::store(row, x, coverage < 1 ? mix(Form::load(row, x), pixel, coverage) : pixel);
  }
}

}  // namespace

void linear_polar(Image source, Image destination, Polar direction) {
  const Call call("linear_polar");
  cv::Mat pixels = call.read(source);
  cv::Mat& canvas = call.edit(destination, std::min(pixels.channels(), 3));
  // One Form reads the source and writes the canvas, so both need the same channels and depth.
  pixels = with_depth(with_channels(pixels, canvas.channels()), canvas.depth());
  with_pixel_form(canvas.type(), [&]<typename Form>(Form) {
    if (direction == Polar::forward) {
      return for_each_row(canvas.rows, [&](int y) { unwrap_row<Form>(pixels, canvas, y); });
    }
    cv::Mat looped;
    cv::copyMakeBorder(pixels, looped, 1, 1, 0, 0, cv::BORDER_WRAP);
    for_each_row(canvas.rows, [&](int y) {
      wrap_row<Form>(looped, canvas, y, direction == Polar::inverse_extended);
    });
  });
}

void slide(Image source, Image destination, double shift) {
  const Call call("slide");
  trim(source, destination, rect_at({0, -call.finite("shift", shift)}, size_of(source)));
}

}  // namespace quorle::host
