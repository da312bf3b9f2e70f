// Turning, and mapping in perspective. Coordinates lie on the pixels' edges: (0, 0) is the outer
// corner of the first pixel, so `quad_of(size)` is the whole image.
#pragma once

#include <optional>

#include "host/image.h"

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

}  // namespace quorle::host
