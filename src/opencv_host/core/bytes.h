// Exact arithmetic on 8-bit samples, in forms that vectorise.
#pragma once

#include <cstdint>
#include <type_traits>

#include "opencv_host/core/parallel.h"

namespace quorle::host {

// product / 255, rounded, for products up to 255 x 255. It all stays within 16 bits, which doubles
// the samples per vector.
QUORLE_INLINE std::uint8_t over_255(std::uint16_t product) {
  const auto biased = static_cast<std::uint16_t>(product + 128);
  return static_cast<std::uint8_t>(static_cast<std::uint16_t>(biased + (biased >> 8)) >> 8);
}

// From `a` at weight 0 to `b` at weight 255.
QUORLE_INLINE std::uint8_t mix_bytes(std::uint8_t a, std::uint8_t b, std::uint8_t weight) {
  return over_255(static_cast<std::uint16_t>(a * (255 - weight) + b * weight));
}

// Rounds and saturates; anything that is not a number gives 0.
QUORLE_INLINE std::uint8_t to_byte(float level) {
  const float above_zero = level > 0 ? level : 0;
  return static_cast<std::uint8_t>(static_cast<int>((above_zero < 255 ? above_zero : 255) + 0.5F));
}

// A level as an 8-bit or a float sample.
template <typename Sample>
QUORLE_INLINE Sample to_sample(float level) {
  if constexpr (std::is_same_v<Sample, std::uint8_t>) {
    return to_byte(level);
  } else {
    return level;
  }
}

}  // namespace quorle::host
