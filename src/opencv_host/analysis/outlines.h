// Regions as drawn shapes. Each border between two regions is simplified once and serves both, so
// the shapes fit together without gaps however coarse they are.
#pragma once

#include <vector>

#include "opencv_host/analysis/regions.h"
#include "opencv_host/drawing/curves.h"

namespace quorle::host {

// A stretch between two points where three regions meet, or all around an island.
struct Boundary {
  Path path;
  int region;
  int neighbour;
};

// The outside of a region, whose last point leads back to the first. Its holes are other rings.
struct Ring {
  Path path;
  int region;
  int area;  // in pixels before simplifying, holes included
};

struct Outlines {
  std::vector<Boundary> borders;  // but for those along the picture's frame
  std::vector<Ring> rings;        // largest first: painted in this order, none hides another
};

enum class Sides { straight, curved };

// A border's corners leave out what lies within `tolerance` pixels (Douglas and Peucker 1973).
Outlines outlines_of(const Regions& regions, float tolerance, Sides sides);

// A ring with its corners rounded off, none over more than `reach` pixels to either side.
Path rounded_off(PathView ring, float reach);

}  // namespace quorle::host
