// Rendering a picture through patches and textures.
#pragma once

#include "host/image.h"

namespace quorle::host {

struct Patchwork {
  // The window around a patch from which it is borrowed, in pixels: 8 to 500 each way.
  double w;
  double h;
  // The size of a patch in pixels, 4 to 100 each way.
  double pw;
  double ph;
  // Below 0, whole patches; otherwise only their frames, that many pixels thick (at least 1).
  double fill;
  // The disorder: how far a patch may slip from its place in the grid, and turn, in pixels, 0 to
  // 20. The destination shows in the chinks.
  double d;
};

// Draws a collage of the source made of its own patches: each is cut from another place, the one
// that fits best of those tried, and brought to the colour of its own. What has no likeness stays.
void txt_synth(Image source, Image destination, Patchwork patchwork);

// Draws the dark marks of `texture`, repeated to cover the source, in a deep shade of the source's
// colours. They are thinned to nothing in the highlights and grown until they close in the shadows.
// The destination must have the source's size.
void morph(Image source, Image destination, Image texture);

}  // namespace quorle::host
