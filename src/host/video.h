#pragma once

#include "host/image.h"

namespace quorle::host {

// Steadies a video frame. Finds the dense optical flow between the two grey input frames, moves
// `previous_stylised` along it, and mixes that into `current` by `strength`, from 0 to 1. Where the
// flow does not explain the change (something uncovered, a cut) less or none is mixed in, so no
// ghosts remain. All four have one size; `current` becomes 8-bit colour.
void apply_flow(Image previous_grey, Image current_grey, Image previous_stylised, Image current,
                double strength);

}  // namespace quorle::host
