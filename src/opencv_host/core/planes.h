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

// The channels of `pixels` as planes, split strip by strip on all cores.
inline std::vector<cv::Mat> planes_of(const cv::Mat& pixels) {
  std::vector<cv::Mat> planes(static_cast<std::size_t>(pixels.channels()));
  for (cv::Mat& plane : planes) plane.create(pixels.size(), pixels.depth());
  for_each_strip(pixels.rows, [&](cv::Range rows) {
    std::vector<cv::Mat> strips;
    for (const cv::Mat& plane : planes) strips.push_back(plane.rowRange(rows));
    cv::split(pixels.rowRange(rows), strips.data());
  });
  return planes;
}

// Planes of one size and depth, put together again.
inline cv::Mat merged(const std::vector<cv::Mat>& planes) {
  cv::Mat result(planes[0].size(), CV_MAKETYPE(planes[0].depth(), static_cast<int>(planes.size())));
  for_each_strip(result.rows, [&](cv::Range rows) {
    std::vector<cv::Mat> strips;
    for (const cv::Mat& plane : planes) strips.push_back(plane.rowRange(rows));
    cv::merge(strips, result.rowRange(rows));
  });
  return result;
}

// `pixels` with each channel but alpha replaced by `kernel(plane)`, which keeps size and depth. One
// plane at a time, so that a kernel's float temporaries are a third of the picture's size.
template <typename Kernel>
cv::Mat map_planes(const cv::Mat& pixels, const Kernel& kernel) {
  if (pixels.channels() == 1) return kernel(pixels);
  std::vector<cv::Mat> planes = planes_of(pixels);
  for (std::size_t channel = 0; channel < 3; ++channel) planes[channel] = kernel(planes[channel]);
  return merged(planes);
}

}  // namespace quorle::host
