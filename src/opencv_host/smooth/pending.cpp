/*
 * Copies the source to the destination unchanged for every effect defined here: each hands its two
 * images to one shared helper and leaves its unnamed settings unused.
 */
#include "host/smooth.h"
#include "opencv_host/core/call.h"

namespace quorle::host {
namespace {
void pass(Image source, Image destination) {
  Call("pending").write(destination, Call("pending").read(source));
}
}  // namespace
void blur(Image s, Image d, double) { pass(s, d); }
void anisotropic_smooth(Image s, Image d, Diffusion) { pass(s, d); }
void anisotropic_smooth_new(Image s, Image d, Diffusion, MorphologyMix) { pass(s, d); }
void wash(Image s, Image d, double, double) { pass(s, d); }
void details(Image s, Image d, double, double) { pass(s, d); }
}  // namespace quorle::host
