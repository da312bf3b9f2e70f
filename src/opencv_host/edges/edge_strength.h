#pragma once

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// How the channels' gradients make one strength.
enum class Channels { largest, summed };

// The unnormalised Sobel magnitude of `pixels` after a blur of `sigma`, times `scale`, as 8-bit
// grey.
cv::Mat edge_strength(const cv::Mat& pixels, double sigma, double scale, Channels channels);

}  // namespace quorle::host
