// How a photo is cut into overlapping tiles for the network.
#pragma once

#include <cmath>

#include "host/values.h"

namespace quorle::pipeline {

inline constexpr int most_network_tiles = 256;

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

  // Each tile reaches over the next by the overlap.
  constexpr Rect place(TileIndex tile) const {
    return {step.width * tile.column, step.height * tile.row,
            step.width + (tile.column < side - 1 ? overlap : 0),
            step.height + (tile.row < side - 1 ? overlap : 0)};
  }
};

}  // namespace quorle::pipeline
