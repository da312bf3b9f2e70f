// How a photo is cut into overlapping tiles for the network.
#pragma once

#include <algorithm>
#include <cmath>

#include "host/values.h"

namespace quorle::pipeline {

struct TileIndex {
  int column;
  int row;

  // Every other tile is mirrored, so that neighbours meet with the same edge of the network's view.
  constexpr bool mirrored() const { return column % 2 == 1; }
  constexpr bool upside_down() const { return row % 2 == 1; }
};

struct TileGrid {
  int side;  // tiles each way
  double overlap;
  Size step;

  // The columns and rows that do not divide evenly belong to no tile.
  static TileGrid over(Size photo, int side, double overlap) {
    return {side, overlap, {std::floor(photo.width / side), std::floor(photo.height / side)}};
  }

  // Each tile reaches over the next: by the overlap, unless `reach` says otherwise.
  constexpr Rect place(TileIndex tile) const { return place(tile, {overlap, overlap}); }
  constexpr Rect place(TileIndex tile, Size reach) const {
    return {step.width * tile.column, step.height * tile.row,
            step.width + (tile.column < side - 1 ? reach.width : 0),
            step.height + (tile.row < side - 1 ? reach.height : 0)};
  }

  // The part of the overlap in which neighbours are cross-faded. It ends where a third tile begins,
  // since the weights of three would not add up.
  constexpr Size band() const {
    if (side <= 2) return {overlap, overlap};
    return {std::min(overlap, step.width), std::min(overlap, step.height)};
  }
};

}  // namespace quorle::pipeline
