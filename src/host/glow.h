#pragma once

#include "host/image.h"

namespace quorle::host {

// Soft focus: writes `blurred` with its highlights blooming, and the sharp `image` showing through
// along its edges, as 8-bit colour with the image's alpha. The greater `smoothness` (1 to 100), the
// stronger an edge must be to stay sharp; at 0 all do, and only the bloom is left.
void blend_edges(Image image, Image blurred, Image destination, double smoothness);

}  // namespace quorle::host
