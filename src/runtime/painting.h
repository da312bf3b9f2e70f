// The painting filter: local contrast, then smoothing along the edges until they read as strokes.
#pragma once

#include "host/sharpen.h"
#include "host/smooth.h"

namespace quorle {

// The parameters `rho`, `sigma` and `dt`, which may be absent when `iter` asks for no pass.
host::Diffusion diffusion_parameters();

// The parameters `p1` to `p7`.
host::LocalContrast local_contrast_parameters();

// Paints the 8-bit image in place, in `iter` passes of `diffusion`, with the contrast of `p1` to
// `p7`.
void _painting_filter(Image image, host::Diffusion diffusion);

// Paints `result` in place with a morphology tool; `source` is laid over it when `comp_orig` is 1.
void _painting_filter_new(Image source, Image result);

}  // namespace quorle
