// Measuring a picture frame that comes in pieces with transparency.
#pragma once

#include <array>

#include "host/image.h"

namespace quorle::host {

// Corner, edge and corner of one side, then of the side opposite.
using OppositeSides = std::array<Image, 6>;

// How many pixels the frame's opaque part (alpha 128 and up) reaches in from the left and right
// sides, and from the top and bottom. An edge counts by its median reach and a corner by its
// furthest, unless it is empty. The slimmest piece decides, so that no gap opens beside the photo.
double get_first_alpha_h(const OppositeSides& left_and_right);
double get_first_alpha_v(const OppositeSides& top_and_bottom);

}  // namespace quorle::host
