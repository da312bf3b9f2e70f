// Edge pictures. All write `destination` at the source's size.
#pragma once

#include "host/image.h"

namespace quorle::host {

// Edge strength as 8-bit grey: a Gaussian of sigma `blur` / 2 pixels (0 to 10), then the magnitude
// of the unnormalised 3 x 3 Sobel gradient in the channel where it is largest, times `scale` (0.5
// to 4). At 3 and 1 an outline is nearly white.
void gradient_norm(Image source, Image destination, double blur, double scale);

}  // namespace quorle::host
