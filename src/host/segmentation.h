// What the renderers that work from regions have in common.
#pragma once

namespace quorle::host {

// These renderers give lengths in *grains*. A grain is a pixel on a photo with no more area than a
// square of this side, and grows with a larger photo, so that a setting keeps its look. A tile has
// the grain of its whole picture.
inline constexpr double study_side = 720;

// Graph segmentation (Felzenszwalb and Huttenlocher 2004).
struct Segmentation {
  double sigma;     // the blur beforehand in grains, 0 to 3; more gives rounder regions
  double k;         // the preference for large regions, 1 to 2000
  double min_size;  // smaller regions join a neighbour; in square grains, 10 to 1000
};

}  // namespace quorle::host
