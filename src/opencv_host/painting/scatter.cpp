#include "opencv_host/painting/scatter.h"

#include <algorithm>

namespace quorle::host {

// The cells shrink a little, so that whole blocks of them fill the picture.
Scatter::Scatter(cv::Size size, float pitch, std::uint32_t seed) : seed_(seed) {
  const cv::Size2f area = size;
  const float block = block_side * std::max(pitch, 1.0F);
  block_columns_ = cvCeil(area.width / block);
  const int block_rows = cvCeil(area.height / block);
  blocks_ = static_cast<std::size_t>(block_columns_) * block_rows;
  pitch_ = {area.width / static_cast<float>(block_columns_ * block_side),
            area.height / static_cast<float>(block_rows * block_side)};
}

// Each round takes one cell from every block, and each block gives up its cells in its own order.
Seed Scatter::operator[](std::size_t index) const {
  const auto round = static_cast<std::uint32_t>(index / blocks_);
  const int block = static_cast<int>(index % blocks_);
  const int column = block % block_columns_;
  const int row = block / block_columns_;
  const std::uint32_t order = hash_position(column, row, seed_);
  const int cell =
      static_cast<int>(((round * (order | 1) + (order >> 8)) ^ (order >> 16)) % cells_per_block);
  const cv::Point place(column * block_side + cell % block_side,
                        row * block_side + cell / block_side);
  const std::uint32_t key = hash_position(place.x, place.y, ~seed_);
  return {{(static_cast<float>(place.x) + unit_noise(0, 1, key)) * pitch_.x - 0.5F,
           (static_cast<float>(place.y) + unit_noise(1, 1, key)) * pitch_.y - 0.5F},
          key};
}

}  // namespace quorle::host
