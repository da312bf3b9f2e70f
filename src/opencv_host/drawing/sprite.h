#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// A picture made ready for stamping at any size without aliasing.
class Sprite {
 public:
  // From pixels of any form; without alpha they are opaque.
  explicit Sprite(const cv::Mat& pixels);

  cv::Size2f size() const { return size_; }

  // Its proportions at a longer side of `longer` pixels.
  cv::Size2f size_within(float longer) const {
    return size_ * (longer / std::max(size_.width, size_.height));
  }

  // The mean colour of what is opaque, and the mean alpha from 0 to 1.
  cv::Vec3f mean_colour() const { return mean_colour_; }
  float coverage() const { return coverage_; }

  // The copy to sample for a stamp of that size: 8-bit, its colours multiplied by its alpha, inside
  // a transparent margin of one pixel.
  const cv::Mat& level_for(cv::Size2f stamp) const;

 private:
  cv::Size2f size_;
  cv::Vec3f mean_colour_;
  float coverage_;
  std::vector<cv::Mat> levels_;
};

}  // namespace quorle::host
