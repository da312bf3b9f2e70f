// Sharpening and local contrast. All write `destination` in the source's form and keep its alpha;
// levels are on the scale of 0 to 255.
#pragma once

#include "host/image.h"

namespace quorle::host {

struct Deblur {
  double amplitude;             // Sigma of the blur to undo, in pixels: 1 crisp, 4 bold outlines.
  int iterations;               // 5 to 30.
  double dt = 20;               // The pace, and the most that a step may move a sample, in levels.
  double regularisation = 0.1;  // Holds back noise: 0 not at all, above 0.3 it softens.
};

// Van Cittert's deconvolution of a Gaussian G, with Tikhonov's regularisation: starting from the
// source f, each step moves u along f - G * u + regularisation x Laplacian(u).
void deblur(Image source, Image destination, Deblur settings);

// Inverse diffusion: subtracts the Laplacian, scaled so that the largest change is `amplitude`
// levels. 100 crispens a photo; thousands, on a blurred float image, leave ink strokes. Float
// samples are not clamped.
void sharpen(Image image, double amplitude);

// Optional. The same, into another image.
void cimg_sharpen(Image source, Image destination, double amplitude);

struct Shock {
  double sigma;      // Blur before a pixel's side of an edge is judged: the strokes' width, 1 to 4.
  double str_sigma;  // Pixels over which the edges' direction is averaged: 2 nervous, 10 flowing.
  // Up to 1, the share of each iteration's step that is kept. Beyond that, up to 1024, every
  // doubling adds a step to each iteration.
  double blend;
  int iterations;  // 1 to 10.
};

// Coherence-enhancing shock filter (Weickert 2003): the bright side of every edge is dilated and
// the dark side eroded, which leaves flat patches with sharp, flowing borders.
void shock_filter(Image source, Image destination, Shock settings);

struct LocalContrast {
  double amplitude;  // Strength: 10 mixes in half of the effect, 90 nine tenths.
  double radius;     // Pixels within which the minimum and maximum are sought, 3 to 60: the
                     // window is a Gaussian of sigma radius.
  // Sigmas in pixels or, below 1, as a share of the longer side: of the blur on the minimum and
  // maximum, and of the local average that is restored (at 0 it is not).
  double neighbourhood_smoothness;
  double average_smoothness;
  double cut = 1;  // Above 0 the result is cut off at `low` and `high`, else squeezed between them.
  double low = 0;
  double high = 255;
};

// Stretches each channel from its smoothed local minimum and maximum to `low` and `high`, and then
// restores the local average. A floor on the extremes' distance keeps flat areas calm. Every window
// is a Gaussian, so none shows its outline; the extremes lie two standard deviations either side
// of the window's mean; and the restored average leaves out what stands apart from its
// surroundings, so that a small object gains contrast while the ground around it keeps its level.
void normalize_local(Image source, Image destination, const LocalContrast& settings);

// Optional. A coarser, faster form of `normalize_local`.
void normalize_local_painting(Image source, Image destination, const LocalContrast& settings);

}  // namespace quorle::host
