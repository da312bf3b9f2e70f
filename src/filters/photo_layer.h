#pragma once

#include "runtime/recipe.h"

namespace quorle::filters {

// When `comp_orig` is 1, lays the photo over the result in `mode`: in grey when `desaturate` is 1.
inline void photo_layer(Image photo, Image result) {
  if (!flag("comp_orig")) return;
  const ImageScope temporaries;
  const Image layer = host::clone_image(photo);
  if (flag("desaturate")) desaturate(layer);
  host::blend(layer, result, result, blend_mode("mode"));
}

}  // namespace quorle::filters
