// Bringing pixels to the form that a kernel wants. A matrix that has the form already is returned
// as it is, not copied.
#pragma once

#include <opencv2/core/mat.hpp>

namespace quorle::host {

cv::Mat copy_of(const cv::Mat& pixels);
cv::Mat filled(cv::Size size, int type, const cv::Scalar& value);
cv::Mat stacked(const cv::Mat& row, int height);

// CV_8U or CV_32F samples, each times `scale` when the depth changes.
cv::Mat with_depth(const cv::Mat& pixels, int depth, double scale = 1);
inline cv::Mat as_bytes(const cv::Mat& pixels) { return with_depth(pixels, CV_8U); }
inline cv::Mat as_floats(const cv::Mat& pixels) { return with_depth(pixels, CV_32F); }

// 1, 3 or 4 channels at the same depth; a new alpha is 255.
cv::Mat with_channels(const cv::Mat& pixels, int channels);

// 8-bit grey, 8-bit colour, and grey or colour as it is but without alpha.
inline cv::Mat as_grey(const cv::Mat& pixels) { return as_bytes(with_channels(pixels, 1)); }
inline cv::Mat as_colour(const cv::Mat& pixels) { return with_channels(as_bytes(pixels), 3); }
inline cv::Mat without_alpha(const cv::Mat& pixels) {
  return pixels.channels() == 4 ? with_channels(pixels, 3) : pixels;
}

// `pixels` with the alpha of `original`, if that has one.
cv::Mat with_alpha_of(const cv::Mat& pixels, const cv::Mat& original);

}  // namespace quorle::host
