// The photo rebuilt from regular tiles, or from the cells of a pattern. All give 8-bit colour.
#pragma once

#include "host/image.h"

namespace quorle::host {

// Writes near-square tiles, `tiles` of them (1 to 100) along the longer side. Each is the ramp of
// colour that fits its pixels best, steepened and given at least a clear fall of light along its
// direction (on flat ground, towards the bottom right), so that the tiles stand apart like facets.
void direction_difference(Image source, Image destination, double tiles);

enum class BevelLight { top_to_bottom = 0, left_to_right = 1 };

struct Pixelation {
  double blocks;  // Along the longer side, 10 to 150.
  // Of the horizontal and of the vertical borders, in pixels; they never cover a whole block.
  double horizontal_thickness;
  double vertical_thickness;
  double brightness;  // Of the light on bevels and faces, 0 to 100; below 0 it comes from opposite.
  bool grid;          // The borders are lines of `colour`, rather than bevels shaded with it.
  Colour colour;
  BevelLight lighting;
  bool patchwork;          // Neighbouring blocks that are alike merge into rectangular patches.
  double patch_tolerance;  // The most that their channels may differ, in levels: 5 to 60.
};

// Writes near-square blocks, each in the mean colour of its pixels.
void pixelate_prim(Image source, Image destination, const Pixelation& settings);

struct CellFill {
  bool close_gaps;  // The gaps take the colour of the nearest cell, and the canvas is hidden.
  double zoom;      // How much the pattern has been enlarged; `dilation` and `blur` grow with it.
  int vertices;     // Each cell is cut down to a polygon of so many corners, 3 to 12; at 0 none is.
  double dilation;  // Pixels by which the cells grow into the gaps, 0 to 5.
  double blur;      // Sigma of the softening of the cells' rims, in pixels, 0 to 5.
};

// Repeats the pattern, white cells between dark gaps, from the top-left corner, and draws each cell
// on `canvas` in the mean colour of the photo under it. Photo and canvas have one size.
void fill_mask(Image photo, Image canvas, Image pattern, const CellFill& settings);

struct SquareTiles {
  double size;     // the grid's pitch in pixels, 2 and up
  double fill;     // 0 or less fills a tile; above 0 outlines it with a line that many pixels thick
  double padding;  // the gap between tiles in pixels; it leaves a tile at least one pixel
};

// Writes a grid of square tiles on black, each in the mean colour of the source under it.
void mosaic3(Image source, Image destination, SquareTiles tiles);

}  // namespace quorle::host
