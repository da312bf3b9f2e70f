// Two coarse renderings that filters and scenes share. Source and result may be one image.
#pragma once

#include "host/image.h"

namespace quorle::filters {

// A halftone screen of `sprite` dots in cells of `w` pixels, turned by `angle`: colour triple 0 on
// colour triple 1.
void halftone(Image source, Image result);

// Blocks of `size` pixels. Each region above or below `thresh` takes its mean colour, and the black
// and white of the regions goes over that in `mode`.
void pixel_art(Image source, Image result);

}  // namespace quorle::filters
