// Drawings in pencil and with the ruler.
#pragma once

#include "host/image.h"

namespace quorle::host {

// Writes a graphite drawing on white, in three equal 8-bit channels: outlines, and hatching that
// follows the form and thickens with the shade. `size` makes the strokes longer and broader, 1 to
// 20; `amplitude` is the pressure on the pencil, from 1 for a faint sketch through 10 to 100 for a
// black one. Both are relative to the picture's size.
void sketch_bw(Image source, Image destination, double size, double amplitude);

struct RuledLines {
  // Canny's two thresholds, in either order: an edge starts above the higher, 50 to 250, and goes
  // on while it is above the lower.
  double minthresh;
  double maxthresh;
  // The lines' width in pixels, 1 to 5. It grows with a picture that is longer than 800.
  double thickness;
  Colour colour;
};

// Draws the source's edges on `destination`, which has its size, as straight construction lines
// that overshoot their ends. They are found by a Hough transform of each neighbourhood.
void houghsketch(Image source, Image destination, const RuledLines& lines);

}  // namespace quorle::host
