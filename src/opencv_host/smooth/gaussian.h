#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// A Gaussian blur of 8-bit or float pixels with 1 to 4 channels, mirrored at the edges, on all
// cores and at a cost that does not grow with the finite `sigma`. At 0 or less it returns `pixels`
// itself.
cv::Mat gaussian(const cv::Mat& pixels, double sigma);

// The rows of `gaussian(pixels, sigma)` one at a time, for a loop that uses each row where it is
// made instead of storing the whole blur. Only for a sigma above 0 that `convolves_directly`;
// each thread needs its own.
class GaussianRows {
 public:
  GaussianRows(const cv::Mat& pixels, double sigma);

  static bool convolves_directly(double sigma);

  // Valid until the next call. Float pixels only.
  const float* row(int y);

 private:
  const cv::Mat& pixels_;
  std::vector<float> along_;
  std::vector<float> down_;
  cv::Mat1f scratch_;
};

}  // namespace quorle::host
