// Edge-preserving smoothing that filters, compositions and scenes share.
#pragma once

#include "host/image.h"

namespace quorle::filters {

// Repeated washes of reach `intensity`. With no passes the result keeps what it held.
void newbilateral(Image source, Image result, double intensity, int iters = 2);

// A new image: the source after so many light washes, which calm it before it is cut into shapes.
Image washed_copy(Image source, int runs);

void _details(Image source, Image result, double sigma_s, double sigma_r);

// Blurs along curves by `blur_int`, then deblurs by `deblur_thick` and `deblur_int`.
void _dream_smooth(Image source, Image result);

}  // namespace quorle::filters
