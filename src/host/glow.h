// Light that spreads from the highlights.
#pragma once

#include "host/image.h"

namespace quorle::host {

// Soft focus: writes `blurred` with its highlights blooming, and the sharp `image` showing through
// along its edges, as 8-bit colour with the image's alpha. The greater `smoothness` (1 to 100), the
// stronger an edge must be to stay sharp; at 0 all do, and only the bloom is left.
void blend_edges(Image image, Image blurred, Image destination, double smoothness);

struct Streaks {
  // The number of lines through each highlight, 1 to 8: 2 makes a four-pointed star.
  double orientations;
  // A ray's length, 20 to 300, and its width, 1 to 10, in thousandths of the longer side.
  double length;
  double thickness;
  // The rays' brightness, 0.5 to 5.
  double amplitude;
  // Lifts dimmer highlights until they shine too: 0 leaves the brightest only, 1 is generous.
  double bright_boost;
};

// Writes star streaks from the source's highlights, alone on black, in 8-bit colour.
void streakglow(Image source, Image destination, const Streaks& streaks);

}  // namespace quorle::host
