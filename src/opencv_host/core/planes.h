// Running a one-channel kernel on a picture of any form.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {

// Grey or colour `pixels` at the depth of `original` and with its alpha.
inline cv::Mat in_form_of(const cv::Mat& pixels, const cv::Mat& original) {
  return with_alpha_of(with_depth(pixels, original.depth()), original);
}

// `pixels` with each channel but alpha replaced by `kernel(plane)`, which keeps size and depth. One
// plane at a time, so that a kernel's float temporaries are a third of the picture's size.
template <typename Kernel>
cv::Mat map_planes(const cv::Mat& pixels, const Kernel& kernel) {
  if (pixels.channels() == 1) return kernel(pixels);
  std::vector<cv::Mat> planes(static_cast<std::size_t>(pixels.channels()));
  const auto rows_of_planes = [&](cv::Range rows) {
    std::vector<cv::Mat> strips;
    for (const cv::Mat& plane : planes) strips.push_back(plane.rowRange(rows));
    return strips;
  };
  for (cv::Mat& plane : planes) plane.create(pixels.size(), pixels.depth());
  for_each_strip(pixels.rows, [&](cv::Range rows) {
    cv::split(pixels.rowRange(rows), rows_of_planes(rows).data());
  });
  for (std::size_t channel = 0; channel < 3; ++channel) planes[channel] = kernel(planes[channel]);
  cv::Mat result(pixels.size(), pixels.type());
  for_each_strip(pixels.rows,
                 [&](cv::Range rows) { cv::merge(rows_of_planes(rows), result.rowRange(rows)); });
  return result;
}

}  // namespace quorle::host
