#pragma once

#include "host/image.h"

namespace quorle::host {

struct SquareTiles {
  double size;     // the grid's pitch in pixels, 2 and up
  double fill;     // 0 or less fills a tile; above 0 outlines it with a line that many pixels thick
  double padding;  // the gap between tiles in pixels; it leaves a tile at least one pixel
};

// Writes a grid of square tiles on black, each in the mean colour of the source under it.
void mosaic3(Image source, Image destination, SquareTiles tiles);

}  // namespace quorle::host
