// Chance as a function of position and seed: the same at any thread count, and steady from one
// video frame to the next.
#pragma once

#include <cstdint>

namespace quorle::host {

constexpr std::uint32_t hash_position(int x, int y, std::uint32_t seed) {
  std::uint32_t bits = static_cast<std::uint32_t>(x) * 0x9E3779B1U +
                       static_cast<std::uint32_t>(y) * 0x85EBCA77U + (seed + 1) * 0xC2B2AE3DU;
  bits = (bits ^ (bits >> 16)) * 0x7FEB352DU;
  bits = (bits ^ (bits >> 15)) * 0x846CA68BU;
  return bits ^ (bits >> 16);
}

// Uniform from 0 up to 1.
constexpr float unit_noise(int x, int y, std::uint32_t seed) {
  return static_cast<float>(hash_position(x, y, seed) >> 8) / (1 << 24);
}

// Uniform from -1 up to 1.
constexpr float signed_noise(int x, int y, std::uint32_t seed) {
  return 2 * unit_noise(x, y, seed) - 1;
}

// Noise from 0 to 1 that varies smoothly, with features about one unit apart.
constexpr float smooth_noise(float x, float y, std::uint32_t seed) {
  const auto cell_of = [](float v) { return static_cast<int>(v) - (v < 0 ? 1 : 0); };
  const auto ease = [](float t) { return t * t * (3 - 2 * t); };
  const int column = cell_of(x);
  const int row = cell_of(y);
  const float across = ease(x - static_cast<float>(column));
  const auto along_row = [&](int r) {
    const float left = unit_noise(column, r, seed);
    return left + (unit_noise(column + 1, r, seed) - left) * across;
  };
  const float top = along_row(row);
  return top + (along_row(row + 1) - top) * ease(y - static_cast<float>(row));
}

}  // namespace quorle::host
