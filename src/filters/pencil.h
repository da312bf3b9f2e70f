#pragma once

#include "host/image.h"

namespace quorle::filters {

// A pencil drawing by `sigma_s`, `sigma_r`, `shade_factor` and `bw`, its local contrast raised when
// `boost` is 1.
void _pencilsketch(Image source, Image result);

}  // namespace quorle::filters
