// Filters that weigh the colours of the whole picture.
#pragma once

#include "host/image.h"

namespace quorle::host {

// Writes the source in at most `colours` colours, 1 to 256, chosen by k-means on a subsample; above
// 1024 it is kept as it is. 8 bits; the channels are kept.
void quantize(Image source, Image destination, double colours);

// Writes each connected region of one level of `labels` in the source's mean colour over it, in
// 8-bit colour. The labels are black or white, and pixels connect by their sides.
void replace_colors_by_means(Image labels, Image source, Image destination);

// Grey-world balance: scales the channels so that the neighbourhood of each pixel averages to
// grey, at the same lightness; vivid and dark colours count for less. `size` is the neighbourhood's
// extent in percent of the picture, 1 to 100. Writes 8-bit colour and keeps the alpha.
void whitebalance(Image source, Image destination, double size);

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
