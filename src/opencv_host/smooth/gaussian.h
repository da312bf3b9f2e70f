#pragma once

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// A Gaussian blur of 8-bit or float pixels with 1 to 4 channels, mirrored at the edges, on all
// cores and at a cost that does not grow with the finite `sigma`. At 0 or less it returns `pixels`
// itself.
cv::Mat gaussian(const cv::Mat& pixels, double sigma);

}  // namespace quorle::host
