// The stained glass that filters and compositions share.
#pragma once

#include "host/image.h"

namespace quorle::filters {

// Turns `image` into stained glass in place. It has a worker's signature, but reads no source.
void _internal_stained_glass(Image source, Image image, double edges, double enable_shading);

}  // namespace quorle::filters
