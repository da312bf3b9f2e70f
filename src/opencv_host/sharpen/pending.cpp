/*
 * Stands in for the filters with plain copies: each one that has a source and a destination hands
 * the source on unchanged and ignores its settings, while the in-place one does nothing. Other
 * sources here define some of the same functions, and one program can link only one definition of
 * each.
 */
#include "host/denoise.h"
#include "host/sharpen.h"
#include "opencv_host/core/call.h"

namespace quorle::host {
namespace {
void pass(Image source, Image destination) {
  Call("pending").write(destination, Call("pending").read(source));
}
}  // namespace
void cimg_blur_bilateral(Image s, Image d, double, double) { pass(s, d); }
void cimg_blur_anisotropic(Image s, Image d, const CurveSmoothing&) { pass(s, d); }
void cimg_test(Image s, Image d) { pass(s, d); }
void deblur(Image s, Image d, Deblur) { pass(s, d); }
void sharpen(Image, double) {}
void cimg_sharpen(Image s, Image d, double) { pass(s, d); }
void shock_filter(Image s, Image d, Shock) { pass(s, d); }
void normalize_local(Image s, Image d, const LocalContrast&) { pass(s, d); }
void normalize_local_painting(Image s, Image d, const LocalContrast&) { pass(s, d); }
}  // namespace quorle::host
