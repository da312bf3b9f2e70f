#pragma once

#include "host/image.h"

namespace quorle::host {

enum class WarpMode { push = 0, grow = 1, shrink = 2, swirl = 3 };

struct LocalWarp {
  WarpMode mode;
  Point centre;
  double radius;  // in pixels, above 0; the warp fades out towards it
  // Degrees clockwise from the right, for a push. A swirl turns anticlockwise when it is negative.
  double direction;
  // About how far the pixels that move most are carried. Useful up to half the radius; complete at
  // the radius for growing and shrinking, and at twice the radius otherwise.
  double strength;
};

// Writes the source, in its form, with one local warp. The picture never folds over itself, and the
// warp fades out smoothly to nothing at the radius. Growing and shrinking scale the middle by at
// most about 4.5 and undo each other.
void liquify(Image source, Image destination, const LocalWarp& warp);

}  // namespace quorle::host
