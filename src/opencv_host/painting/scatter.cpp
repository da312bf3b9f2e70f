/*
 * Works out scattered places from an index alone, by hashing. The constructor fixes the grid from
 * the whole picture and picks the blocks that a tile needs; the index operator then turns a number
 * below `size()` into a block, a cell in it and a jittered point. The hashes take whole-picture
 * positions, so neighbouring tiles agree on the seeds they share.
 */
#include "opencv_host/painting/scatter.h"

#include <algorithm>

#include "opencv_host/core/whole_picture.h"

namespace quorle::host {

// The cells shrink a little, so that whole blocks of them fill the picture.
Scatter::Scatter(cv::Size size, float pitch, std::uint32_t seed) : seed_(seed) {
  const cv::Rect2f whole = whole_picture(size);
  const float block = block_side * std::max(pitch, 1.0F);
  const cv::Rect all(0, 0, cvCeil(whole.width / block), cvCeil(whole.height / block));
  origin_ = whole.tl() - cv::Point2f(0.5F, 0.5F);
  // A width of 100 and a pitch of 10 make 3 blocks of 4 cells, so the pitch becomes 100 / 12 =
  // 8.33.
  pitch_ = {whole.width / static_cast<float>(all.width * block_side),
            whole.height / static_cast<float>(all.height * block_side)};
  const auto block_at = [&](cv::Point2f at) {
    return cv::Point(cvFloor((at.x - whole.x) / pitch_.x / block_side),
                     cvFloor((at.y - whole.y) / pitch_.y / block_side));
  };
  blocks_ = all & cv::Rect(block_at({0, 0}) - cv::Point(1, 1),
                           block_at(cv::Point(size.width, size.height)) + cv::Point(2, 2));
}

// Each round takes one cell from every block, and each block gives up its cells in its own order.
Seed Scatter::operator[](std::size_t index) const {
  const auto round = static_cast<std::uint32_t>(index / blocks_.area());
  const int block = static_cast<int>(index % blocks_.area());
  const int column = blocks_.x + block % blocks_.width;
  const int row = blocks_.y + block / blocks_.width;
  const std::uint32_t order = hash_position(column, row, seed_);
  // An odd factor, a sum and an exclusive or each permute the numbers modulo 16, so the 16 rounds
  // visit each cell of a block once.
  const int cell =
      static_cast<int>(((round * (order | 1) + (order >> 8)) ^ (order >> 16)) % cells_per_block);
  const cv::Point place(column * block_side + cell % block_side,
                        row * block_side + cell / block_side);
  const std::uint32_t key = hash_position(place.x, place.y, ~seed_);
  return {{(static_cast<float>(place.x) + unit_noise(0, 1, key)) * pitch_.x + origin_.x,
           (static_cast<float>(place.y) + unit_noise(1, 1, key)) * pitch_.y + origin_.y},
          key};
}

}  // namespace quorle::host
