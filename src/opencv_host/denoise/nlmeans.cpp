/*
 * Smooths noise out of an image with OpenCV's non-local means, or writes the pixels back as read
 * when the window is 0.
 */
#include <opencv2/photo.hpp>

#include "host/denoise.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/planes.h"

namespace quorle::host {

void nlmeans(Image source, Image destination, double window) {
  const Call call("nlmeans");
  const cv::Mat pixels = call.read(source);
  window = call.clamped("window", window, 0, 15);
  if (window == 0) return call.write(destination, pixels);
  // OpenCV wants odd sizes, so a window of 4 gives a patch of 5, and from that a search size of 7.
  const int patch = static_cast<int>(window) | 1;
  const auto noise_levels = static_cast<float>(7 + patch);
  // The cost grows with the search window's area; OpenCV's usual 21 takes seconds.
  const int search = 5 + patch / 4 * 2;
  cv::Mat result;
  cv::fastNlMeansDenoising(as_bytes(without_alpha(pixels)), result, noise_levels, patch, search);
  call.write(destination, in_form_of(result, pixels));
}

}  // namespace quorle::host
