/*
 * Grades a picture through a colour cube stored as a square lookup picture. The lookup's width
 * fixes the number of steps, and both pictures are widened to four channels so that a pixel is one
 * 32-bit word. The source then goes through strip by strip against the shared cube, which is only
 * read, and gets its alpha back at the end.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/tone.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// The number of steps along a side of the colour cube that a Hald picture lists.
int cube_steps(const Call& call, cv::Size size) {
  // The root is rounded, so multiplying back is what rejects a width such as 500, which also
  // rounds to 8. Width 512 gives level 8 and 64 steps, and 64 cubed entries fill 512 x 512
  // exactly. Level 1 is refused because a cell needs two steps.
  const int level = cvRound(std::cbrt(size.width));
  if (level < 2 || level * level * level != size.width || size.height != size.width) {
    call.fail("a lookup picture of ", size.width, " x ", size.height,
              " is no Hald picture, which is a square of 8, 27, 64 ... 512 ... pixels a side");
  }
  return level * level;
}

// Tetrahedral interpolation walks from the cell's darkest corner to its brightest, along the axes
// in the order of the colour's fractions. Those are in 255ths, which is exact.
QUORLE_VECTORISED void grade_pixels(const std::uint32_t* in, int count, const std::uint32_t* cube,
                                    int steps, std::uint32_t* __restrict out) {
  const int green_stride = steps;
  const int blue_stride = steps * steps;
  const int diagonal = 1 + green_stride + blue_stride;
  for (int x = 0; x < count; ++x) {
    int corner = 0;
    const auto fraction = [&](int shift, int stride) {
      const int scaled = static_cast<int>(in[x] >> shift & 255) * (steps - 1);
      // Level 255 would land on the last step, with no cell beyond it, so it stays in the last
      // cell at full fraction: with 64 steps, 16065 gives cell 62 and fraction 255.
      const int cell = std::min(scaled / 255, steps - 2);
      corner += cell * stride;
      return scaled - cell * 255;
    };
    // These calls also build up the corner, so all three must run before the cube is read.
    const int blue = fraction(0, blue_stride);
    const int green = fraction(8, green_stride);
    const int red = fraction(16, 1);
    const int most = std::max(red, std::max(green, blue));
    const int least = std::min(red, std::min(green, blue));
    const int middle = red + green + blue - most - least;
    // Ties favour red here and blue in the next line, so the two never name the same axis.
    const int first_axis = red == most ? 1 : green == most ? green_stride : blue_stride;
    const int last_axis = blue == least ? blue_stride : green == least ? green_stride : 1;
    const std::uint32_t start = cube[corner];
    const std::uint32_t second = cube[corner + first_axis];
    const std::uint32_t third = cube[corner + diagonal - last_axis];
    const std::uint32_t end = cube[corner + diagonal];
    const auto channel = [&](int shift) {
      // The four weights add up to 255, so no channel can spill into its neighbour's byte.
      // Fractions 200, 100 and 50 give weights 55, 100, 50 and 50.
      const std::uint32_t sum =
          (start >> shift & 255) * (255 - most) + (second >> shift & 255) * (most - middle) +
          (third >> shift & 255) * (middle - least) + (end >> shift & 255) * least;
      return (sum + 127) / 255 << shift;
    };
    out[x] = channel(0) | channel(8) | channel(16);
  }
}

}  // namespace

void clut_correct(Image source, Image lookup, Image destination) {
  const Call call("clut_correct");
  const cv::Mat pixels = call.read(source);
  const cv::Mat hald = call.read(lookup);
  const int steps = cube_steps(call, hald.size());
  const cv::Mat cube = with_channels(as_bytes(hald), 4);
  const cv::Mat result =
      map_strips(as_bytes(pixels), CV_8UC3, [&](const cv::Mat& in, cv::Mat& out) {
        const cv::Mat words = with_channels(in, 4);
        cv::Mat graded(in.size(), CV_8UC4);
        grade_pixels(words.ptr<std::uint32_t>(), static_cast<int>(in.total()),
                     cube.ptr<std::uint32_t>(), steps, graded.ptr<std::uint32_t>());
        with_channels(graded, 3).copyTo(out);
      });
  call.write(destination, with_alpha_of(result, pixels));
}

}  // namespace quorle::host
