#include <array>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "host/print.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"

namespace quorle::host {
namespace {

// The sixteenths of a pixel's error that go to the next two pixels of its row, to the three below
// it, and to the one two rows down.
struct Weights {
  int next, after_next;
  int below_behind, below, below_ahead;
  int two_below;
};

constexpr Weights floyd_steinberg{7, 0, 3, 5, 1, 0};
constexpr Weights atkinson{2, 2, 2, 2, 2, 2};

constexpr double neutral_threshold = 128;
constexpr double largest_dot = 16;

// Levels carry this factor, so that small errors are not rounded away.
constexpr int fine = 64;
constexpr int full = 255 * fine;
using Curve = std::array<int, 256>;

// Diffusion makes up for wherever its threshold lies, so the tones are bent instead: by Schlick's
// bias curve, which takes `threshold` to the middle and keeps black and white.
Curve curve_through(const Call& call, double threshold) {
  const double middle = call.clamped("the threshold", threshold, 4, 252) / 256;
  Curve curve;
  for (int level = 0; level < 256; ++level) {
    const double light = level * (1 - middle);
    curve[level] = cvRound(full * light / (light + (255 - level) * middle));
  }
  return curve;
}

// The rows run to and fro, which breaks up the worms that one direction leaves.
template <Weights weights>
cv::Mat diffused(const cv::Mat& tones, const Curve& curve) {
  const int width = tones.cols;
  cv::Mat result(tones.size(), CV_8U);
  // The errors that this row and the next two are owed, with a spare place at either end.
  std::array<std::vector<int>, 3> owed;
  owed.fill(std::vector<int>(width + 2));
  for (int y = 0; y < tones.rows; ++y) {
    const uchar* in = tones.ptr(y);
    uchar* out = result.ptr(y);
    const int* here = owed[0].data() + 1;
    int* below = owed[1].data() + 1;
    int* two_below = owed[2].data() + 1;
    const int step = y % 2 == 0 ? 1 : -1;
    int last = 0;
    int before_last = 0;
    for (int x = step > 0 ? 0 : width - 1, left = width; left > 0; x += step, --left) {
      const int carried = here[x] + weights.next * last + weights.after_next * before_last;
      const int wanted = curve[in[x]] + (carried >> 4);
      // All ones for white: a branch here would be mispredicted half of the time.
      const int white = (full / 2 - wanted) >> 31;
      out[x] = static_cast<uchar>(white);
      before_last = last;
      last = wanted - (white & full);
      below[x - step] += weights.below_behind * last;
      below[x] += weights.below * last;
      below[x + step] += weights.below_ahead * last;
      two_below[x] = weights.two_below * last;
    }
    std::ranges::rotate(owed, owed.begin() + 1);
  }
  return result;
}

}  // namespace

void dither(Image source, Image destination, double setting) {
  const Call call("dither");
  const cv::Mat tones = as_grey(call.read(source));
  const bool sizes_dots = call.finite("the setting", setting) <= largest_dot;
  const Curve curve = curve_through(call, sizes_dots ? neutral_threshold : setting);
  const int side = sizes_dots ? cvRound(std::max(setting, 1.0)) : 1;
  if (side == 1) return call.write(destination, diffused<floyd_steinberg>(tones, curve));

  const cv::Size dots((tones.cols + side - 1) / side, (tones.rows + side - 1) / side);
  cv::Mat enlarged;
  cv::resize(diffused<floyd_steinberg>(resized(tones, dots), curve), enlarged, dots * side, 0, 0,
             cv::INTER_NEAREST_EXACT);
  call.write(destination, enlarged(cv::Rect({}, tones.size())));
}

void dither_atkinson(Image source, Image destination, double threshold) {
  const Call call("dither_atkinson");
  call.check_offered(Optional::dither_atkinson);
  call.write(destination,
             diffused<atkinson>(as_grey(call.read(source)), curve_through(call, threshold)));
}

}  // namespace quorle::host
