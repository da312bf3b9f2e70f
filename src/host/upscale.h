#pragma once

#include "host/image.h"

namespace quorle::host {

// Writes the source, in its form, at twice the size by directional cubic convolution (Zhou, Shen
// and Dong 2012): each new pixel is interpolated along the edge through it, not across. The
// source's pixels stay, at the even columns and rows; past its edges it counts as replicated.
void dcci2x(Image source, Image destination);

}  // namespace quorle::host
