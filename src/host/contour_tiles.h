// Tiles set in courses that echo the contours of the photo's segments, as in a Roman mosaic.
#pragma once

#include "host/image.h"
#include "host/segmentation.h"

namespace quorle::host {

// One tile's face, and its shape in white on black. Both are stretched to each tile.
struct TileImages {
  Image texture;
  Image mask;
};

// Lengths are in grains. A share runs from 0 to 1.
struct ContourTiles {
  // Bounds on a tile, across its course and along it. The first course has the least height.
  double minheight;
  double maxheight;
  double minwidth;
  double maxwidth;
  // Bounds on the distance between two courses, which grows away from a contour.
  double mindistbetweencontours;
  double maxdistbetweencontours;
  double max_overlap;  // the share of a tile that earlier ones may hide; less leaves more gaps
  double dilate_tile;  // percent by which each tile swells into its joints; at 12 they close
  double max_depth;    // the most courses from a contour; the rest is filled with small tiles
  Segmentation segmentation;
  // The grout around each tile, in 64ths of its side: how far its polygon may stray from the mask's
  // outline (0 to 20); its width in fours (0 to 8), or below 0 a whole bed; its blur (0 to 20).
  double border_poly;
  double border_thickness;
  double border_blur;
  double fillv;          // the grout's grey, 0 to 255
  double min_tile_size;  // the least share of a tile that must show
};

// Draws oblong tiles in nearly even courses. They are pale, with a fifth of the source's colour, as
// a layer to be blended with it.
void cont_circ(Image source, Image destination, TileImages images, const ContourTiles& tiles);

// Writes tiles in the source's own colours that grow quickly away from the contours, each turned by
// `turn` degrees against its course.
void cont_circ2_prev(Image source, Image destination, TileImages images, const ContourTiles& tiles,
                     double turn);

}  // namespace quorle::host
