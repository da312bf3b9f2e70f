#pragma once

#include <opencv2/core.hpp>

namespace quorle::host {

// The mean and the spread of the colours in any rectangle of a picture, each in constant time.
class Patches {
 public:
  struct Patch {
    cv::Vec3f mean;
    float variance;  // summed over the channels
  };

  explicit Patches(const cv::Mat3b& picture);

  // The rectangle lies within the picture and is not empty.
  Patch in(cv::Rect rect) const;

  // As much of the square as lies within the picture, or else the nearest pixel.
  Patch around(cv::Point2f centre, float side) const;

 private:
  cv::Mat4d sums_;  // of the three channels and of their squares, above and left of each corner
};

// The level that best divides 8-bit samples in two (Otsu 1979).
double otsu_level(const cv::Mat1b& samples);

}  // namespace quorle::host
