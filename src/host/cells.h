// The photo as flat cells that follow its edges. All write 8-bit colour at the source's size.
#pragma once

#include "host/image.h"

namespace quorle::host {

struct Cells {
  double edges;    // how many of the photo's edges get cells of their own, 0 (few, large) to 100
  double shading;  // 0 leaves the cells flat; above 0 they are lit
};

// Panes of glass in dark leading, cut along the photo's edges: large on flat ground, small where
// detail crowds. Features too fine for a pane, such as eyes, are painted on. Shading makes the
// panes glow, streaks them, and lets more of the photo's detail through.
void stained_glass(Image source, Image destination, Cells cells);

// Optional. Low-polygon triangles, small along the edges and large on flat ground: a Delaunay mesh
// whose sides are then turned to fit the photo. Shading tilts each facet to or from the light.
void polygonal(Image source, Image destination, Cells cells);

// Irregular tesserae in dark grout, about sixty to a side on flat ground and smaller among
// detail, cut to fit the photo's edges.
void mosaic2(Image source, Image destination);

}  // namespace quorle::host
