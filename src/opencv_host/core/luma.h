// The grey level of a single colour, blue first, by the weights that whole pictures turn grey by.
#pragma once

#include <opencv2/core/types.hpp>

namespace quorle::host {

inline float luma_of(cv::Vec3f colour) {
  return 0.114F * colour[0] + 0.587F * colour[1] + 0.299F * colour[2];
}

inline float luma_of(const cv::Scalar& colour) { return luma_of(cv::Vec3f(cv::Vec3d(colour.val))); }

}  // namespace quorle::host
