#pragma once

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// What the primitive `resize` does, for 8-bit or float samples. At the same size it returns
// `pixels` itself.
cv::Mat resized(const cv::Mat& pixels, cv::Size size);

// The pixels in their proportions, shrunk if need be so that the longer side is `length`.
cv::Mat reduced_to(const cv::Mat& pixels, int length);

}  // namespace quorle::host
