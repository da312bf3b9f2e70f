// A pavement of pebbles that repeats without a seam: its cells, and their relief.
#include <array>
#include <cmath>

#include "cli/stand_ins/painters.h"
#include "cli/stand_ins/shading.h"

namespace quorle::cli {
namespace {

constexpr int pebbles_a_side = 20;
constexpr int pitch = 12;
constexpr float half_gap = 0.75F;
const cv::Size pavement_size(pebbles_a_side* pitch, pebbles_a_side* pitch);

// Staggered like bricks, and shaken.
cv::Point2f pebble_centre(int column, int row) {
  const auto shake = [&](std::uint32_t seed) {
    return 0.24F * host::signed_noise((column + pebbles_a_side) % pebbles_a_side,
                                      (row + pebbles_a_side) % pebbles_a_side, seed);
  };
  return cv::Point2f(column + (row % 2 == 0 ? 0.25F : 0.75F) + shake(1), row + 0.5F + shake(2)) *
         pitch;
}

// How far a point lies inside its Voronoi cell. A soft minimum over the borders rounds the corners.
float depth_in_pebble(float x, float y) {
  std::array<cv::Point2f, 9> offsets;
  for (int i = 0; i < 9; ++i) {
    offsets[i] = pebble_centre(cvFloor(x / pitch) + i % 3 - 1, cvFloor(y / pitch) + i / 3 - 1) -
                 cv::Point2f(x, y);
  }
  const cv::Point2f own =
      std::ranges::min(offsets, {}, [](cv::Point2f offset) { return offset.dot(offset); });
  constexpr float hardness = 1.6F;
  float nearness = 0;
  for (const cv::Point2f& other : offsets) {
    if (other != own)
      nearness += std::exp(-hardness * (own + other).dot(other - own) / 2 / cv::norm(other - own));
  }
  return -std::log(nearness) / hardness;
}

cv::Mat pebble_cells(const Commission&) {
  return shaded(pavement_size,
                [](float x, float y) { return 255 * (depth_in_pebble(x, y) - half_gap + 0.5F); });
}

// Around middle grey, lit from the top left.
cv::Mat pebble_relief(const Commission&) {
  const auto height = [](float x, float y) { return smooth_step(0, 3.5F, depth_in_pebble(x, y)); };
  return shaded(pavement_size, [&](float x, float y) {
    return 132 + 55 * (height(x + 0.4F, y + 0.5F) - height(x - 0.4F, y - 0.5F));
  });
}

constexpr Painter painters[] = {
    {"pebble_cells", pebble_cells},
    {"pebble_relief", pebble_relief},
};

}  // namespace

Painters pebble_painters() { return painters; }

}  // namespace quorle::cli
