// Perspective, turns and polar maps. Coordinates lie on the pixels' edges: (0, 0) is the outer
// corner of the first pixel, so `quad_of(size)` is the whole image.
#pragma once

#include <optional>

#include "host/geometry.h"

namespace quorle::host {

struct Surround {
  // Painted wherever the source does not land. Without it the destination keeps those pixels.
  std::optional<Colour> colour{};
  // How many pixels the source's rim is spread outwards, 0 to 2. With 1, quads that share an edge
  // let nothing of the ground show between them.
  double bleed = 0;
};

// Draws the whole source on `destination`, with smooth edges, by the projective map that takes
// `from` onto `to`. What lies outside `from` follows the same map, as far as the horizon. Corners
// may lie outside the images; a quad with three corners in line has no area and is an error.
void perspective(Image source, Image destination, Quad from, Quad to, Surround surround = {});

// A turned copy keeps the source's size and loses its corners, or grows to hold its whole outline.
enum class Extent { own_size, outline };

// Writes the source turned about its centre by `angle` degrees anticlockwise, with smooth edges.
// The corners around it take `ground`; without one the copy has an alpha and they are transparent.
void rotate_in_place(Image source, Image destination, double angle, Extent extent,
                     std::optional<Colour> ground = {});

// A polar map has the distance from the centre along x, from 0 on the left to the rim of the
// inscribed disc on the right, and the angle along y, clockwise from three o'clock. On a picture
// that is not square the disc is an ellipse.
enum class Polar {
  forward,           // from a picture to its map
  inverse,           // from a map to the disc; the destination keeps its pixels around that
  inverse_extended,  // the same, with the rim's colours running on into the corners
};

// Draws on `destination`, whatever its size. The map's first and last rows meet without a seam.
void linear_polar(Image source, Image destination, Polar direction);

// Writes the source moved down by `shift` pixels. Its mirror image moves in above it.
void slide(Image source, Image destination, double shift);

// Writes the source with an alpha that fades towards its border: the alpha is multiplied by
// (sin(pi x / width) sin(pi y / height)) ^ (ln(1 + fade) / 2). A `fade` of 1 softens the rim, 10
// fades all the way from the centre, and 100 leaves little but the middle.
void mask_square(Image source, Image destination, double fade);

}  // namespace quorle::host
