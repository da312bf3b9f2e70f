// What a shape of a stand-in template is filled with.
#pragma once

#include <cstdint>
#include <functional>

#include <opencv2/core/matx.hpp>

namespace quorle::cli::sets {

// A colour written 0xRRGGBB.
using Hex = std::uint32_t;
inline constexpr Hex jet = 0x000000;
inline constexpr Hex snow = 0xffffff;

cv::Vec3f colour_of(Hex hex);

// A place being painted: in "hd" template pixels, and from 0 to 1 across the box of its shape.
struct Spot {
  float x;
  float y;
  float across;
  float down;
};

// A flat colour, or a shade. Shades are sampled every few pixels, so they should vary gently.
struct Paint {
  using Shade = std::function<cv::Vec3f(Spot)>;

  Paint(Hex hex) : flat(colour_of(hex)) {}  // NOLINT(google-explicit-constructor)
  explicit Paint(Shade function) : shade(std::move(function)) {}

  cv::Vec3f flat;
  Shade shade;
};

// From the top of the shape to its bottom; from its left to its right; from its middle to its rim.
Paint fade(Hex top, Hex bottom);
Paint sweep(Hex left, Hex right);
Paint glow(Hex middle, Hex rim);

// Clouds of the two colours, `size` pixels wide and `stretch` times as long as they are high.
Paint mottled(Hex dark, Hex light, float size = 300, float stretch = 1);

// That many rings of waves between the middle of the shape and its rim.
Paint rippled(Hex dark, Hex light, float waves);

}  // namespace quorle::cli::sets
