#pragma once

#include <cstdint>

#include <opencv2/core/types.hpp>

#include "opencv_host/core/noise.h"

namespace quorle::host {

// The place of a mark, and its own supply of chance.
struct Seed {
  cv::Point2f at;
  std::uint32_t key;

  // The `draw`-th random number: from 0 to 1, and from -1 to 1.
  float chance(int draw) const { return unit_noise(draw, 0, key); }
  float swing(int draw) const { return signed_noise(draw, 0, key); }
};

// One seed somewhere in each cell of a grid over the picture. They come in an order that shows no
// direction when marks overlap, and none needs storing. A tile gets the whole picture's seeds that
// lie on or near it, so that its marks carry on in its neighbours.
class Scatter {
 public:
  // `pitch` is the side of a cell, and is taken as at least 1.
  Scatter(cv::Size size, float pitch, std::uint32_t seed);

  std::size_t size() const { return static_cast<std::size_t>(blocks_.area()) * cells_per_block; }
  Seed operator[](std::size_t index) const;

 private:
  static constexpr int block_side = 4;
  static constexpr int cells_per_block = block_side * block_side;

  cv::Rect blocks_;
  cv::Point2f origin_;
  cv::Point2f pitch_;
  std::uint32_t seed_;
};

}  // namespace quorle::host
