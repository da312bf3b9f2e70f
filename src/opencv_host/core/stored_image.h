#pragma once

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// An image as the store keeps it. Most flat images are overwritten or blended before anyone reads
// them, so an image whose rows are all alike may hold only the first.
struct StoredImage {
  cv::Mat pixels;
  int height;

  cv::Size size() const { return {pixels.cols, height}; }
  bool one_row_for_all() const { return pixels.rows != height; }
};

}  // namespace quorle::host
