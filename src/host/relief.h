// A picture's grey read as the height of a surface. All write `destination` at the source's size
// and, but for `topographic`, keep its channels.
#pragma once

#include "host/image.h"

namespace quorle::host {

struct Lighting {
  // Light that reaches every slope alike, 0 to 2.
  double ambient_light;
  // The highlights' brightness, 0 to 2, and their spread, from 0 for glints to 1 for a broad sheen.
  double specular_lightness;
  double specular_size;
  // Rounds the surface off, by a blur of a quarter of a percent of the longer side per unit. 0
  // to 5.
  double light_smoothness;
  // Dims the picture and deepens its shadows, 0 to 1; complete at 2.
  double darkness;
  // The lamp's place in shares of the width and the height, and its distance in half longer sides:
  // at 0.5 it grazes the picture, at 5 it lights it evenly.
  double x;
  double y;
  double z;
};

// Blinn-Phong lighting of the surface, in the source's colours and in 8 bits.
void light_relief(Image source, Image destination, const Lighting& lighting);

// Lightens the slopes that face the top left and darkens those that face away, on bevels a few
// pixels wide. The deeper the relief, the more the picture's own light and shade give way to one
// middle tone, as on pressed metal; the colours stay. An `amount` of 1 is a gentle relief, 10 a
// deep one. Writes 8 bits.
void emboss(Image source, Image destination, double amount);

// Writes dark level lines of the source's grey on white, as one float channel from 0 to 255.
// `edges` is the number of levels between black and white, 4 to 40; every fourth line is heavier.
void topographic(Image source, Image destination, double edges);

// Each pixel is read from (grey - 128) / 128 times the amplitudes further right and down, where
// grey is the level of `map`, which has the source's size. The amplitudes are pixels, of either
// sign. Every channel moves, alpha too; past its edges the source is mirrored.
void displacement(Image source, Image map, Image destination, double horizontal, double vertical);

}  // namespace quorle::host
