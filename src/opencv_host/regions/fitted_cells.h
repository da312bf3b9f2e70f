// Cells that follow the photo's edges and grow smaller where its detail is dense, as a glazier or a
// mosaicist cuts them: superpixels by local k-means of colour and place (Achanta and others 2012),
// seeded on a quadtree whose squares split where the detail asks for smaller cells.
#pragma once

#include "opencv_host/regions/study.h"

namespace quorle::host {

struct CellSizes {
  float largest;       // the pitch on flat ground, in the study's pixels
  float smallest;      // the pitch among the densest detail
  float compactness;   // colour levels that a whole pitch of distance weighs: higher, rounder cells
  float irregularity;  // 0 to 1: how far a seed strays from the middle of its square
};

// The cells of the study's picture. The seeds are laid on the whole picture's grid, so that a tile
// gets the cells that the whole would have there.
Regions fitted_cells(const Study& study, const CellSizes& sizes);

}  // namespace quorle::host
