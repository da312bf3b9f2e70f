// Sharpening and local contrast. All write `destination` in the source's form.
#pragma once

#include "host/image.h"

namespace quorle::host {

struct Deblur {
  double amplitude;
  int iterations;
  double dt = 20;
  double regularisation = 0.1;
};

// Iterated regularised deconvolution of a Gaussian.
void deblur(Image source, Image destination, Deblur settings);

// Inverse diffusion: subtracts the Laplacian, scaled so that the largest change is `amplitude`.
void sharpen(Image image, double amplitude);

// Optional. The same on an 8-bit picture.
void cimg_sharpen(Image source, Image destination, double amplitude);

struct Shock {
  double sigma;
  double str_sigma;
  double blend;
  int iterations;
};

// Coherence-enhancing shock filter.
void shock_filter(Image source, Image destination, Shock settings);

struct LocalContrast {
  double amplitude;
  double radius;
  double neighbourhood_smoothness;
  double average_smoothness;
  double cut = 1;
  double low = 0;
  double high = 255;
};

// Stretches each pixel between the smoothed minimum and maximum around it.
void normalize_local(Image source, Image destination, const LocalContrast& settings);

// Optional. A coarser, faster form of `normalize_local`.
void normalize_local_painting(Image source, Image destination, const LocalContrast& settings);

}  // namespace quorle::host
