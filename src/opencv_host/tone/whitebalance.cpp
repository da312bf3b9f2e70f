#include <opencv2/imgproc.hpp>

#include "host/tone.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/luma.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

constexpr int analysis_length = 160;
constexpr float largest_gain = 2;

// The factors that turn each neighbourhood's average to grey.
cv::Mat3f grey_world_gains(const cv::Mat& small, double sigma) {
  cv::Mat3f light;
  small.convertTo(light, CV_32F);
  // A vivid or dark colour says more about its object than about the light on it, so it counts for
  // less. Otherwise a brown table would turn the white cup on it blue.
  for (cv::Vec3f& colour : light) {
    const auto [least, most] = std::ranges::minmax(colour.val);
    const float paleness = (least + 1) / (most + 1);
    const float lightness = luma_of(colour) / 255;
    colour *= 0.01F + 4 * paleness * paleness * lightness * lightness;
  }
  light = gaussian(light, sigma);
  for (cv::Vec3f& colour : light) {
    // The pedestal leaves black, which has no colour to judge by, as it is.
    constexpr float pedestal = 0.2F;
    const float luma = luma_of(colour);
    for (float& channel : colour.val)
      channel =
          std::clamp((luma + pedestal) / (channel + pedestal), 1 / largest_gain, largest_gain);
  }
  return light;
}

QUORLE_VECTORISED void scale_row(const uchar* in, const float* upper, const float* lower,
                                 float down, int samples, uchar* __restrict out) {
  for (int i = 0; i < samples; ++i)
    out[i] = to_byte(in[i] * (upper[i] + (lower[i] - upper[i]) * down));
}

}  // namespace

void whitebalance(Image source, Image destination, double size) {
  const Call call("whitebalance");
  const cv::Mat original = call.read(source);
  const cv::Mat photo = as_colour(original);
  const cv::Mat small = reduced_to(photo, analysis_length);
  const double share = std::min(call.positive("the size", size) / 100, 1.0);
  // The extent spans four sigmas; towards the whole picture the weights level out into a plain
  // mean.
  const double sigma = share * std::max(small.cols, small.rows) / (4 - 3 * share);
  const cv::Mat gains = grey_world_gains(small, sigma);

  // Enlarged across here, and down as each row is reached.
  cv::Mat wide;
  cv::resize(gains, wide, {photo.cols, gains.rows});
  cv::Mat result(photo.size(), CV_8UC3);
  for_each_row(photo.rows, [&](int y) {
    const double place = std::max(0.0, (y + 0.5) * wide.rows / photo.rows - 0.5);
    const int upper = static_cast<int>(place);
    scale_row(photo.ptr(y), wide.ptr<float>(upper),
              wide.ptr<float>(std::min(upper + 1, wide.rows - 1)),
              static_cast<float>(place - upper), 3 * photo.cols, result.ptr(y));
  });
  call.write(destination, with_alpha_of(result, original));
}

}  // namespace quorle::host
