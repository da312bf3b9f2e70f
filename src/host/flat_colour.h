// The photo reduced to a few tones. Lengths are in the grains of host/segmentation.h.
#pragma once

#include "host/image.h"

namespace quorle::host {

// Writes bands of flat colour under ink lines. `line_size` runs from 0 (no lines) to 100, and at 20
// they are about 2.5 grains wide; `shadow_intensity`, 0 to 100, deepens the darker bands.
void cartoonize(Image source, Image destination, double line_size, double shadow_intensity);

struct ToneLevels {
  double thresh;   // a level from 0 to 255; see the two primitives
  double colours;  // how many colours or tones there are, 2 to 64
  bool otsu;       // Otsu's method chooses the level in place of `thresh`
};

// Writes the photo in a few flat colours, as smooth regions with an outline. That is bold between
// colours that lie more than `thresh` apart, and a hairline between the others. Areas that shade
// into each other, as skin does, take one colour, and regions too small for an outline join the
// neighbour most like them.
void segment(Image source, Image destination, ToneLevels levels, Colour outline);

struct BoxLines {
  bool contours;     // also draws the lines along which the photo crosses the level
  double gap;        // between two frames, in grains, 0 to 10
  double thickness;  // of a frame in the darkest tone, in grains, 1 to 10; below 0 boxes are solid
  Colour colour;
};

// Cuts the photo into boxes of even colour and draws each as a nest of frames, the thicker the
// darker its tone; one that is lighter than `thresh` gets only a hairline. On a plain ground that
// is darker than the lines it is the light tones that are drawn, so the picture is never a
// negative.
void boxes(Image source, Image destination, ToneLevels levels, BoxLines lines);

}  // namespace quorle::host
