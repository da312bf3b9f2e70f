// Going from one value to another, and the weights to do it by.
#pragma once

#include <algorithm>

#include "opencv_host/core/parallel.h"

namespace quorle::host {

// From `a` at weight 0 to `b` at weight 1, and beyond.
template <typename Level>
QUORLE_INLINE Level mix(const Level& a, const Level& b, float weight) {
  return a + (b - a) * weight;
}

// From 0 at `from` to 1 at `to`. `from` may be the larger.
QUORLE_INLINE float ramp(float from, float to, float value) {
  return std::min(std::max((value - from) / (to - from), 0.0F), 1.0F);
}

// The same, easing in and out.
QUORLE_INLINE float smooth_step(float from, float to, float value) {
  const float t = ramp(from, to, value);
  return t * t * (3 - 2 * t);
}

}  // namespace quorle::host
