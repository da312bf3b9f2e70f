// Figures of a whole picture, gathered on all cores and the same at any thread count.
#pragma once

#include <opencv2/core/mat.hpp>

namespace quorle::host {

struct Extremes {
  double lowest;
  double highest;
};

// Over all channels.
Extremes extremes_of(const cv::Mat& pixels);

cv::Scalar mean_of(const cv::Mat& pixels);

}  // namespace quorle::host
