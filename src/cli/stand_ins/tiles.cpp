// What mosaics and windows are made of: single tiles with their masks, and sheets of glass and
// stone.
#include <cmath>

#include "cli/stand_ins/painters.h"
#include "cli/stand_ins/shading.h"

namespace quorle::cli {
namespace {

constexpr int tile_side = 128;
const cv::Size sheet_size(512, 512);

// A tile of shade(u, v), which both run from -1 to 1.
template <typename Shade>
cv::Mat tile_of(const Shade& shade) {
  const auto across = [](float pixel) { return (2 * pixel + 1) / tile_side - 1; };
  return shaded({tile_side, tile_side},
                [&](float x, float y) { return shade(across(x), across(y)); });
}

// 1 on the outline of a square with worn corners and chipped sides.
float stone_radius(float u, float v) {
  return std::pow(std::pow(u, 8.0F) + std::pow(v, 8.0F), 0.125F) +
         0.07F * host::smooth_noise(2.5F * u, 2.5F * v, 1);
}

cv::Mat stone_tile(const Commission&) {
  return tile_of([](float u, float v) {
    return 100 + 80 * clouds(u, v, 0.8F, 4, 2) - 26 * smooth_step(0.7F, 1, stone_radius(u, v));
  });
}

cv::Mat stone_tile_mask(const Commission&) {
  return tile_of([](float u, float v) { return 255 * smooth_step(1.04F, 1, stone_radius(u, v)); });
}

float disc(float u, float v) { return 255 * smooth_step(1, 0.97F, std::hypot(u, v)); }

// A glossy dome, lit from the top left.
float dome(float u, float v) {
  const float height = std::sqrt(std::max(1 - u * u - v * v, 0.0F));
  const float shine = smooth_step(0.36F, 0.08F, std::hypot(u + 0.33F, v + 0.38F));
  return 70 + 60 * height - 26 * (u + v) + 110 * shine;
}

cv::Mat bead(const Commission&) { return tile_of(dome); }
cv::Mat bead_mask(const Commission&) { return tile_of(disc); }

cv::Mat paint_drop(const Commission&) {
  return tile_of(
      [](float u, float v) { return cv::Vec4f(dome(u, v), dome(u, v), dome(u, v), disc(u, v)); });
}

// Round dents struck close together, each lit from the top left, around middle grey: the
// sheet's dimples must show through any colour that is laid over it.
float dent_depth(float x, float y) {
  constexpr float pitch = 18;
  const int column = static_cast<int>(std::floor(x / pitch));
  const int row = static_cast<int>(std::floor(y / pitch));
  float depth = 0;
  for (int r = row - 1; r <= row + 1; ++r) {
    for (int c = column - 1; c <= column + 1; ++c) {
      const float centre_x = (c + 0.5F + 0.4F * host::signed_noise(c, r, 21)) * pitch;
      const float centre_y = (r + 0.5F + 0.4F * host::signed_noise(c, r, 22)) * pitch;
      const float radius = pitch * (0.75F + 0.2F * host::unit_noise(c, r, 23));
      const float reach = std::hypot(x - centre_x, y - centre_y) / radius;
      depth = std::max(depth, std::sqrt(std::max(1 - reach * reach, 0.0F)));
    }
  }
  return depth;
}

cv::Mat hammered_glass(const Commission&) {
  return shaded(sheet_size, [&](float x, float y) {
    const float slope = dent_depth(x + 1.5F, y + 1.5F) - dent_depth(x - 1.5F, y - 1.5F);
    return 122 + 140 * slope + 24 * clouds(x, y, 60, 2, 5);
  });
}

// Speckled stone around middle grey.
cv::Mat granite(const Commission&) {
  return shaded(sheet_size, [](float x, float y) {
    return 116 + 18 * clouds(x, y, 3, 2, 6) + 22 * clouds(x, y, 16, 2, 8);
  });
}

// A slate with the smears of earlier lessons.
cv::Mat blackboard(const Commission&) {
  return shaded(sheet_size, [](float x, float y) {
    const float smears = clouds(x + 0.5F * y, 2 * y, 130, 4, 9);
    return rgb(20, 30, 29) + cv::Vec3f::all(22 * smears * smears + 4 * clouds(x, y, 2, 1, 14));
  });
}

constexpr Painter painters[] = {
    {"stone_tile", stone_tile},
    {"stone_tile_mask", stone_tile_mask},
    {"bead", bead},
    {"bead_mask", bead_mask},
    {"paint_drop", paint_drop},
    {"hammered_glass", hammered_glass},
    {"granite", granite},
    {"blackboard", blackboard},
};

}  // namespace

Painters tile_painters() { return painters; }

}  // namespace quorle::cli
