// Smoothing of 8-bit pictures that follows their content. All write `destination`.
#pragma once

#include "host/image.h"

namespace quorle::host {

// Bilateral filter: `sigma_s` in pixels, `sigma_r` in levels.
void cimg_blur_bilateral(Image source, Image destination, double sigma_s, double sigma_r);

struct CurveSmoothing {
  double sharpness;
  double anisotropy;
  double alpha;
  double sigma;
  double amplitude;
  double spatial_step;
  double angular_step;
  double gauss_precision;
  int interpolation;
  bool fast_approximation;
};

// Smoothing along the curves of the structure tensor.
void cimg_blur_anisotropic(Image source, Image destination, const CurveSmoothing& settings);

// The host's test operation.
void cimg_test(Image source, Image destination);

}  // namespace quorle::host
