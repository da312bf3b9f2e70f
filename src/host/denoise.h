// Smoothing that follows the picture's content. All work at 8 bits, write `destination` in the
// source's form and keep its alpha.
#pragma once

#include "host/image.h"

namespace quorle::host {

// Bilateral filter of each channel, on a bilateral grid (Paris and Durand 2006). `sigma_s` is the
// reach in pixels (2 to 30); differences well above `sigma_r` levels (3 to 50) survive.
void cimg_blur_bilateral(Image source, Image destination, double sigma_s, double sigma_r);

struct CurveSmoothing {
  double sharpness;         // How much strong edges shorten the smoothing, 0 to 2.
  double anisotropy;        // 0 smooths alike in all directions, 1 only along the edges.
  double alpha;             // Blur before the gradients are taken, in pixels.
  double sigma;             // Pixels over which the edges' direction is averaged.
  double amplitude;         // Diffusion time, 10 to 300: a sigma of sqrt(2 x amplitude) pixels.
  double spatial_step;      // Pixels between a curve's samples; long curves take longer steps.
  double angular_step;      // Degrees between the directions that are averaged, 1 to 90.
  double gauss_precision;   // A curve's reach each way, in sigmas.
  int interpolation;        // 0 reads the nearest pixel; above 0, between pixels.
  bool fast_approximation;  // A curve's samples weigh alike, rather than by a Gaussian.
};

// Smoothing along the curves of the structure tensor, by line integral convolution (Tschumperle
// 2006).
void cimg_blur_anisotropic(Image source, Image destination, const CurveSmoothing& settings);

// Non-local means (Buades, Coll and Morel 2005) that compares patches `window` pixels wide (1 to 9,
// made odd). A larger window also searches further, and smooths more.
void nlmeans(Image source, Image destination, double window);

// The host's test operation: Kuwahara's filter with soft windows, which looks like gouache.
void cimg_test(Image source, Image destination);

}  // namespace quorle::host
