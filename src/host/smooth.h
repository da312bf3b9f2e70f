// Blurs and edge-preserving smoothing. All write `destination` at the source's size.
#pragma once

#include <optional>

#include "host/image.h"
#include "host/morphology.h"

namespace quorle::host {

// Gaussian blur of sigma `size` pixels, on any form. Its cost does not grow with the size.
void blur(Image source, Image destination, double size);

struct Diffusion {
  double rho;
  double sigma;
  double dt;
};

// One step of coherence-enhancing diffusion, on a float image.
void anisotropic_smooth(Image source, Image destination, Diffusion diffusion);

struct MorphologyMix {
  double intensity;
  std::optional<Element> tool;
  double toolsize;
  double erodedilate;
};

// The diffusion step, mixed with an erosion or a dilation by the tool.
void anisotropic_smooth_new(Image source, Image destination, Diffusion diffusion,
                            MorphologyMix mix);

// Edge-preserving smoothing by the domain transform, and the detail that it removes amplified.
void wash(Image source, Image destination, double sigma_s, double sigma_r);
void details(Image source, Image destination, double sigma_s, double sigma_r);

}  // namespace quorle::host
