// Mixing the colours that the region renderers paint with: blue, green, red, from 0 to 255.
#pragma once

#include <algorithm>

#include <opencv2/core.hpp>

#include "opencv_host/analysis/thumbnail.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/mixing.h"

namespace quorle::host {

// The mean of a region is duller than the eye remembers it; a `gain` above 1 makes up for that.
QUORLE_INLINE cv::Vec3f vivid(const cv::Vec3f& colour, float gain) {
  return mix(cv::Vec3f::all(luma_of(colour)), colour, gain);
}

// Black raised to the level `floor`, and the tones above it in proportion.
QUORLE_INLINE cv::Vec3f lifted(const cv::Vec3f& colour, float floor) {
  return mix(colour, cv::Vec3f::all(255), floor / 255);
}

// Dimmed until no channel passes 255. Clipping one alone would turn bright skin green.
QUORLE_INLINE cv::Vec3f unclipped(const cv::Vec3f& colour) {
  return colour * (255 / std::max({colour[0], colour[1], colour[2], 255.0F}));
}

QUORLE_INLINE cv::Vec3b bytes_of(const cv::Vec3f& colour) {
  return {to_byte(colour[0]), to_byte(colour[1]), to_byte(colour[2])};
}

}  // namespace quorle::host
