// Rank filters. All write `destination` in the source's form.
#pragma once

#include "host/image.h"

namespace quorle::host {

// The shape of a structuring element, by OpenCV's codes.
enum class Element { square = 0, cross = 1, circle = 2 };

// The minimum and the maximum under an element that spans 2 x size + 1 pixels.
void erosion(Image source, Image destination, Element element, double size);
void dilation(Image source, Image destination, Element element, double size);

// The median of an 8-bit image in a square of `window` pixels a side, rounded up to an odd number.
void median(Image source, Image destination, int window);

}  // namespace quorle::host
