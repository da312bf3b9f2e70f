// The photo reduced to a few tones. Lengths are in the grains of host/segmentation.h.
#pragma once

#include "host/image.h"

namespace quorle::host {

// Writes bands of flat colour under ink lines. `line_size` runs from 0 (no lines) to 100, and at 20
// they are about 2.5 grains wide; `shadow_intensity`, 0 to 100, deepens the darker bands.
void cartoonize(Image source, Image destination, double line_size, double shadow_intensity);

}  // namespace quorle::host
