#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// The slopes of one row of a height field, in levels per pixel.
struct Slopes {
  explicit Slopes(int width) : across(width), down(width) {}

  // By central differences; the outermost pixels count twice.
  void find(const cv::Mat1f& heights, int y);

  std::vector<float> across;
  std::vector<float> down;
};

}  // namespace quorle::host
