#pragma once

#include "host/image.h"

namespace quorle::host {

// How many pixels away a source pixel can still change what `dcci2x` writes.
inline constexpr double dcci_reach = 4;

// Writes the source, in its form, at twice the size by directional cubic convolution (Zhou, Shen
// and Dong 2012): each new pixel is interpolated along the edge through it, not across. The
// source's pixels stay, at the even columns and rows; past its edges it counts as replicated.
void dcci2x(Image source, Image destination);

}  // namespace quorle::host
