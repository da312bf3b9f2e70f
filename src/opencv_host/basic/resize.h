#pragma once

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// What the primitive `resize` does. At the same size it returns `pixels` itself.
cv::Mat resized(const cv::Mat& pixels, cv::Size size);

}  // namespace quorle::host
