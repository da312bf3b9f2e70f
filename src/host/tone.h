// Tone and colour grading. All work at 8 bits, write `destination` and keep the source's alpha.
#pragma once

#include "host/image.h"

namespace quorle::host {

// Histogram equalisation of the luma; hues stay.
void equalize(Image source, Image destination);

// Gives each channel of the source the histogram that it has in `reference`, which may have any
// size.
void hist_match(Image source, Image reference, Image destination);

// Each runs from -100 to 100, and 0 is neutral. They act in this order.
struct Tone {
  double brightness;  // A step adds 1.8 levels.
  double contrast;    // 50 doubles the distances from mid-grey, -50 halves them.
  double gamma;       // 50 lifts the mid-tones by the power 1/2, -50 lowers them by the power 2.
};

// Optional.
void bright_contr_gamma(Image source, Image destination, Tone tone);

// Grades through a Hald picture, with tetrahedral interpolation. One of level n (2 or more) is a
// square of n^3 pixels a side that lists a colour cube of n^2 steps a side, red changing fastest
// and blue slowest. Any other size is an error.
void clut_correct(Image source, Image lookup, Image destination);

// Grey-world balance: scales the channels so that the neighbourhood of each pixel averages to
// grey, at the same lightness; vivid and dark colours count for less. `size` is the neighbourhood's
// extent in percent of the picture, 1 to 100. Writes colour.
void whitebalance(Image source, Image destination, double size);

}  // namespace quorle::host
