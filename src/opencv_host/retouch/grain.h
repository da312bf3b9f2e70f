// Giving back the fine grain that a vote of many copies averages away.
#pragma once

#include "opencv_host/retouch/patch_field.h"

namespace quorle::host::completion {

// Where the filling of `scale`'s hole keeps less than `kept` of the fine grain of the sources that
// its targets copy, adds to each of its pixels the grain of its own target's source, as much as
// brings the filling about it up to that share. Grain is what a Gaussian of about a pixel smooths
// away: a photo's noise, the speckle of gravel or grass. Where many sources match about as well, as
// on noisy flat ground, their vote averages it out, and the filling shows as a smooth patch.
void restore_grain(Scale& scale, const Field& field, double kept);

}  // namespace quorle::host::completion
