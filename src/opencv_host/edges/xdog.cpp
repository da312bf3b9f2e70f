/*
 * Draws ink lines from the difference of two Gaussian blurs, alone or over a poster of three
 * tones. The grey picture is sharpened by that difference, optionally diffused, and cut by a soft
 * threshold into a map of bare paper. For the poster, a table turns softened grey levels into
 * colours, and the paper map multiplies them, so the lines come out black.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "host/edges.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/smooth/anisotropic_smooth.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// One channel of floats from 0 to 1.
cv::Mat unit_grey(const cv::Mat& pixels) {
  return with_depth(with_channels(pixels, 1), CV_32F, 1.0 / 255);
}

// 1 + tanh(x) is 2 / (1 + exp(-2x)), and OpenCV has a fast exponential.
void soft_threshold(cv::Mat strip, double level, double steepness) {
  // 2 / (1 + exp(20)) is about 4e-9, black enough, and the cap keeps a steep threshold from
  // overflowing the exponential.
  constexpr double black_exponent = 20;
  // The strip shares its samples with the caller's matrix, so it must already hold floats: another
  // type would be converted into new memory and the result lost. At level 0.5 and steepness 10, a
  // sample of 0.4 gets the exponent 2 and ends as 0.24.
  strip.convertTo(strip, CV_32F, -2 * steepness, 2 * steepness * level);
  // Samples at or above the level get the exponent 0, which ends as exactly 1, bare paper.
  cv::max(strip, 0.0, strip);
  cv::min(strip, black_exponent, strip);
  cv::exp(strip, strip);
  strip += 1;
  cv::divide(2, strip, strip);
}

// The paper left between the lines: 0 under full ink, 1 where there is none.
cv::Mat1f paper_between_lines(const Call& call, const cv::Mat& grey, Xdog lines) {
  constexpr double huge = 1e4;
  const double sigma = call.clamped("sigma", lines.sigma, 0, huge);
  const double sharpen = call.clamped("sharpen", lines.sharpen, 0, huge);
  const double level = call.clamped("threshold", lines.threshold, -huge, huge) / 255;
  // A steepness of 0 would turn everything into bare paper.
  const double steepness = call.clamped("phi", lines.phi, 0.5, huge);

  const cv::Mat narrow = gaussian(grey, sigma);
  const cv::Mat wide = gaussian(grey, sigma * call.clamped("k", lines.k, 0, huge));
  cv::Mat response(grey.size(), CV_32F);
  for_each_strip(grey.rows, [&](cv::Range rows) {
    // This is narrow + sharpen x (narrow - wide), so flat areas keep their grey. With sharpen 20,
    // 0.4 against a wide 0.5 falls to -1.6.
    cv::addWeighted(narrow.rowRange(rows), 1 + sharpen, wide.rowRange(rows), -sharpen, 0,
                    response.rowRange(rows));
  });
  if (lines.iter > 0) {
    // Done on the whole picture between the two passes by strips, while the response is still
    // graded; the threshold then sharpens the smoothed lines.
    diffuse_in_place(response, {.rho = 2 + 2 * sigma, .sigma = 1, .dt = 2.0 * lines.iter});
  }
  for_each_strip(grey.rows, [&](cv::Range rows) {
    soft_threshold(response.rowRange(rows), level, steepness);
  });
  return response;
}

// The colour that each grey level is printed in.
std::array<cv::Vec3f, 256> tone_table(const Call& call, const ThreeTone& poster) {
  constexpr float half_middle_band = 28;
  // A short ramp between two tones keeps their border free of stairs.
  constexpr float ramp_levels = 4;
  const double low = call.clamped("low_color", poster.low_color, 0, 255) / 255;
  const double high = call.clamped("high_color", poster.high_color, 0, 255) / 255;
  const double hue = std::fmod(call.finite("hue", poster.hue), 360);
  const double spread = std::fmod(call.finite("color_spread", poster.color_spread), 360);
  const double saturation = call.clamped("saturation", poster.saturation, 0, 100) / 100;
  const auto centre = static_cast<float>(call.clamped("tone_thresh", poster.tone_thresh, 0, 255));

  cv::Mat3f tones(1, 3);
  for (int i = 0; i < 3; ++i) {
    // Hue and spread each lie within 360 of zero, so adding 720 keeps the sum positive. Hue 30
    // with spread 60 gives 330, 30 and 90.
    tones(i) = cv::Vec3d(std::fmod(720 + hue + (i - 1) * spread, 360),
                         std::lerp(low, high, i / 2.0), saturation);
  }
  cv::cvtColor(tones, tones, cv::COLOR_HLS2BGR);

  std::array<cv::Vec3f, 256> table;
  for (int level = 0; level < 256; ++level) {
    const auto past = [&](float border) {
      // Half way at the border itself: for a border of 100, level 98 gives 0, 99 gives 0.25 and
      // 102 gives 1.
      return std::clamp((static_cast<float>(level) - border) / ramp_levels + 0.5F, 0.0F, 1.0F);
    };
    // The borders lie 56 levels apart, so the first ramp is over before the second starts. A
    // centre of 128 puts them at 100 and 156; one near 0 or 255 leaves an outer tone unused.
    table[level] = 255 * (tones(0) + (tones(1) - tones(0)) * past(centre - half_middle_band) +
                          (tones(2) - tones(1)) * past(centre + half_middle_band));
  }
  return table;
}

}  // namespace

void xDoG(Image source, Image destination, Xdog lines) {
  const Call call("xDoG");
  call.write(destination, paper_between_lines(call, unit_grey(call.read(source)), lines));
}

void three_tone(Image source, Image destination, ThreeTone poster) {
  const Call call("three_tone");
  const auto table = tone_table(call, poster);
  const cv::Mat grey = as_grey(call.read(source));
  const cv::Mat1f paper = paper_between_lines(
      call, unit_grey(grey), {poster.sigma, 1.6, poster.threshold, poster.sharpen, poster.phi, 2});
  // The tones are cut from a picture softer than the lines, so that they form calm shapes.
  const cv::Mat1b levels = gaussian(grey, std::clamp(1.5 * poster.sigma, 0.0, 1e4));
  cv::Mat3b result(grey.size());
  for_each_row(result.rows, [&](int y) {
    for (int x = 0; x < result.cols; ++x) result(y, x) = table[levels(y, x)] * paper(y, x);
  });
  call.write(destination, result);
}

}  // namespace quorle::host
