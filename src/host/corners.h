#pragma once

#include <span>

#include "host/image.h"

namespace quorle::host {

// What colour a stamped sprite has: its own, or its grey times one colour or times the photo's
// colour at its place.
enum class SpriteTint { sprite, colour, photo };

struct CornerStamps {
  // The most corners to mark, strongest first. 50 to 2000.
  double points;
  // The least distance between two of them, in pixels. 5 to 50.
  double mindist;
  // Stamped at their own size; each corner's place picks one.
  std::span<const Image> sprites;
  Colour colour;
  SpriteTint tint;
  // A factor on the distance of the sprites' samples from middle grey; 1 keeps them. 0 to 3.
  double contrast;
};

// Draws sprites on `destination` at the corners of the source, which has its size: the peaks of the
// structure tensor's smaller eigenvalue (Shi and Tomasi 1994).
void corners(Image source, Image destination, const CornerStamps& stamps);

}  // namespace quorle::host
