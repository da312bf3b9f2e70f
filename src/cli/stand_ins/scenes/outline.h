// Shapes for the scenes' stand-in templates, as polygons in "hd" template pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "host/values.h"

namespace quorle::cli::sets {

// Closed outlines run clockwise.
using Outline = std::vector<Point>;

// The point at `radius` from `centre`, `turns` clockwise from the right.
Point around(Point centre, double radius, double turns);

Outline oval(Point centre, Size radii);
inline Outline disc(Point centre, double radius) { return oval(centre, {radius, radius}); }
Outline box(Rect rect, double corner = 0);
Outline box(const Quad& quad, double corner = 0);

// A disc whose radius wanders by up to `roughness` of itself, in about `lobes` bulges.
Outline blob(Point centre, double radius, double roughness, int lobes, std::uint32_t seed = 1);

// An open piece of a circle, between two angles in turns.
Outline arc(Point centre, double radius, double from, double to);

// The piece at a column and row of the jigsaw whose piece (0, 0) has the body `cell`. Its knobs
// stand out by a quarter of the cell.
Outline jigsaw_piece(Rect cell, int column = 0, int row = 0);

// Corners rounded off; a reach longer than half of each edge gives a smooth curve.
Outline rounded(const Outline& outline, double reach);

// Every edge moved outwards by that much.
Outline grown(const Outline& outline, double by);

Outline moved(Outline outline, Point by);

// The outline in the perspective that takes `from` onto `to`.
Outline mapped(Outline outline, Rect from, const Quad& to);
inline constexpr Rect unit_square{0, 0, 1, 1};

}  // namespace quorle::cli::sets
