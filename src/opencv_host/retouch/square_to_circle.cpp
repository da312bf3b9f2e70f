/*
 * Bends the whole rectangular photo into a disc laid on a plain ground, in a picture of the
 * source's size. Work runs backwards, from output to source: `map_row` finds for a row's pixels
 * where to read and how much the disc covers, `cv::remap` fetches the colours, and the cover
 * blends them over the ground. Centre and radius are in output pixels, while `Disc::photo` is the
 * size of the shrunken copy that is read.
 */
#include <cmath>
#include <numbers>

#include <opencv2/imgproc.hpp>

#include "host/retouch.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"

namespace quorle::host {
namespace {

struct Disc {
  cv::Point2f centre;
  float radius;
  cv::Size2f photo;
};

// One coordinate of the point in the square, -1 to 1, for the point (along, other) in the unit
// disc.
QUORLE_INLINE float in_square(float along, float other) {
  // On the rim's diagonals `base` equals the size of `lean`, so rounding could take a root of a
  // negative number and give NaN; hence the `abs`. At (0.7071, 0.7071) both are 2, which gives 1,
  // the square's corner.
  const float base = 2 + along * along - other * other;
  const float lean = 2 * std::numbers::sqrt2_v<float> * along;
  return (std::sqrt(std::abs(base + lean)) - std::sqrt(std::abs(base - lean))) / 2;
}

// The pixel for such a coordinate. The longer side's surplus is squeezed in towards the rim.
QUORLE_INLINE float in_photo(float coordinate, float side, float shorter) {
  // With side 200 and shorter 100, coordinate 0 gives 99.5, 0.5 gives 130.75 and 1 gives 199.5.
  // Near the middle both axes run at the shorter side's scale, so little is stretched there.
  return (coordinate * (shorter + (side - shorter) * coordinate * coordinate) + side - 1) / 2;
}

// For each pixel of a row: where it is read from, and how much of it the disc covers.
QUORLE_VECTORISED void map_row(Disc disc, float y, int width, float* __restrict from_x,
                               float* __restrict from_y, uchar* __restrict cover) {
  const float shorter = std::min(disc.photo.width, disc.photo.height);
  const float down = y + 0.5F - disc.centre.y;
  for (int x = 0; x < width; ++x) {
    const float across = static_cast<float>(x) + 0.5F - disc.centre.x;
    const float distance = std::sqrt(across * across + down * down);
    // Points beyond the rim are pulled back onto it, so partly covered edge pixels still have a
    // colour to read.
    const float to_unit = 1 / (distance > disc.radius ? distance : disc.radius);
    from_x[x] = in_photo(in_square(across * to_unit, down * to_unit), disc.photo.width, shorter);
    from_y[x] = in_photo(in_square(down * to_unit, across * to_unit), disc.photo.height, shorter);
    cover[x] = to_byte(255 * (disc.radius - distance + 0.5F));
  }
}

}  // namespace

void square_to_circle(Image source, Image destination, Colour ground, Placing placing) {
  const Call call("square_to_circle");
  const cv::Mat original = as_colour(call.read(source));
  const cv::Size size = original.size();
  const double zoom = std::clamp(call.positive("the zoom", placing.zoom), 1e-3, 20.0);
  const double shrink = std::min(zoom, 1.0);
  // Bilinear reading takes in just four pixels, so a smaller disc needs a photo reduced
  // beforehand. Rounding up keeps at least one pixel a side.
  const cv::Mat photo =
      resized(original, {cvCeil(size.width * shrink), cvCeil(size.height * shrink)});
  const cv::Point2d centre((1 + call.clamped("an offset", placing.offx, -1, 1)) * size.width / 2,
                           (1 + call.clamped("an offset", placing.offy, -1, 1)) * size.height / 2);
  const Disc disc{centre, static_cast<float>(zoom * std::min(size.width, size.height) / 2),
                  photo.size()};

  cv::Mat3b result = filled(size, CV_8UC3, call.scalar(ground));
  for_each_row(size.height, [&](int y) {
    cv::Mat1f from_x(1, size.width);
    cv::Mat1f from_y(1, size.width);
    cv::Mat1b cover(1, size.width);
    map_row(disc, static_cast<float>(y), size.width, from_x[0], from_y[0], cover[0]);
    const cv::Rect chord = cv::boundingRect(cover);
    if (chord.empty()) return;
    cv::Mat3b mapped;
    // Coordinates run from -0.5 to side - 0.5, half a pixel past the outermost centres, where the
    // border pixel is repeated.
    cv::remap(photo, mapped, from_x(chord), from_y(chord), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    for (int x = chord.x; x < chord.br().x; ++x) {
      for (int c = 0; c < 3; ++c)
        result(y, x)[c] = mix_bytes(result(y, x)[c], mapped(0, x - chord.x)[c], cover(0, x));
    }
  });
  call.write(destination, result);
}

}  // namespace quorle::host
