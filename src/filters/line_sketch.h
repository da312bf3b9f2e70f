// The line sketch: ink strokes that follow the photo's shading. The scenes draw with it too.
#pragma once

#include "host/image.h"

namespace quorle::filters {

// Turns the 8-bit colour image, in place, into black lines on white in three equal channels, by the
// parameters `strokes`, `iter` and `detail`. Its steps share the enclosing stage.
void scene_sketch(Image image);

// Adds colour triple 0 to the sketch, which colours its lines, unless that is black.
void tint_lines(Image sketch);

// Lays the photo over the sketch in `mode` when `comp_orig_img` is 1.
void compose_with_photo(Image photo, Image sketch);

}  // namespace quorle::filters
