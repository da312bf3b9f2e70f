#pragma once

#include "runtime/recipe.h"

namespace quorle::pipeline {

// Writes top x opacity + base x (1 - opacity) as 8-bit colour. The destination may be either.
inline void lay_translucent(Image top, double opacity, Image base, Image destination) {
  const ImageScope temporaries;
  const Image layer = host::clone_image(top);
  host::convert_rgb_to_rgba(layer, layer);
  host::convert_to_float(layer, layer, 1);
  host::multiply_f_channel(layer, host::alpha_channel, opacity, layer);
  host::alpha_blend(layer, base, destination);
}

}  // namespace quorle::pipeline
