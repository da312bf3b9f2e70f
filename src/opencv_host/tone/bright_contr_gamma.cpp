/*
 * Folds brightness, contrast and gamma into one 256-entry table, so the picture itself needs a
 * single lookup per sample, and then puts the source's alpha back.
 */
#include <algorithm>
#include <cmath>

#include "host/tone.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"

namespace quorle::host {

void bright_contr_gamma(Image source, Image destination, Tone tone) {
  constexpr double levels_per_step = 1.8;
  constexpr double steps_per_doubling = 50;
  const Call call("bright_contr_gamma");
  call.check_offered(Optional::bright_contr_gamma);
  const cv::Mat pixels = call.read(source);
  const double lift = call.clamped("brightness", tone.brightness, -100, 100) * levels_per_step;
  const double slope =
      std::exp2(call.clamped("contrast", tone.contrast, -100, 100) / steps_per_doubling);
  const double power =
      std::exp2(-call.clamped("gamma", tone.gamma, -100, 100) / steps_per_doubling);

  cv::Mat_<uchar> table(1, 256);
  for (int level = 0; level < 256; ++level) {
    // The clamp must precede the power, as a negative base with a fractional exponent gives NaN.
    // At contrast 50 the slope is 2, so level 51 gives (0.2 - 0.5) * 2 + 0.5 = -0.1, held at 0.
    const double share = std::clamp(((level + lift) / 255 - 0.5) * slope + 0.5, 0.0, 1.0);
    table(level) = cv::saturate_cast<uchar>(255 * std::pow(share, power));
  }
  cv::Mat result;
  cv::LUT(as_bytes(without_alpha(pixels)), table, result);
  call.write(destination, with_alpha_of(result, pixels));
}

}  // namespace quorle::host
