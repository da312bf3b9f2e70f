#pragma once

#include <algorithm>

#include <opencv2/core/types.hpp>

namespace quorle::host {

// A picture cut into near-square tiles of at least one pixel, with no slivers at its edges.
class TileGrid {
 public:
  TileGrid(cv::Size picture, double along_longer_side) : picture_(picture) {
    const double longer = std::max(picture.width, picture.height);
    const auto count = [&](int side) {
      return std::max(1, cvRound(std::min(along_longer_side, longer) * side / longer));
    };
    tiles_ = {count(picture.width), count(picture.height)};
  }

  cv::Size tiles() const { return tiles_; }

  // The pixels of a rectangle of tiles.
  cv::Rect pixels(cv::Rect tiles) const { return {corner(tiles.tl()), corner(tiles.br())}; }

 private:
  cv::Point corner(cv::Point tile) const {
    return {tile.x * picture_.width / tiles_.width, tile.y * picture_.height / tiles_.height};
  }

  cv::Size picture_;
  cv::Size tiles_;
};

}  // namespace quorle::host
