#pragma once

#include "host/image.h"

namespace quorle::host {

struct RadialBlur {
  // The length of a point's streak, as a share of its distance from the centre. 0.02 to 0.5;
  // complete at 4.
  double amount;
  // How many zoomed copies are averaged: a few show as ghosts, 50 or more as smooth streaks. Above
  // 6 the count is met roughly.
  double iterations;
  // The centre, in half widths and half heights from the top left: 1 and 1 is the middle.
  double offx;
  double offy;
};

// The blur of a lens that zooms during the exposure. Writes floats on the source's scale, in the
// source's size and channels.
void radial_blur(Image source, Image destination, RadialBlur blur);

}  // namespace quorle::host
