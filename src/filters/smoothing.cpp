/*
 * Smooths, washes and sharpens photos, both as effects in their own right and as steps for other
 * effects. An entry's function hands a worker to filter_photo() or filter_tileable(), and the
 * worker leaves its picture in the result image. Several workers chain steps by passing that
 * result as both source and target, so the order of calls decides the look. The functions ahead of
 * the unnamed namespace are the ones other files call; newbilateral() is the loop behind
 * washed_copy(), bilateral and hard_softening.
 */
#include "filters/smoothing.h"

#include "filters/families.h"
#include "host/denoise.h"
#include "host/sharpen.h"
#include "runtime/painting.h"
#include "runtime/recipe.h"

namespace quorle::filters {

void newbilateral(Image source, Image result, double intensity, int iters) {
  empty_stage(0.10);
  const Stage stage(0.90);
  Image input = source;
  repeat(iters, [&] {
    host::wash(input, result, intensity, 0.16);
    // From the second pass on, the input is the result itself, so washes build up. With 3 passes
    // the source is read once and the result twice.
    input = result;
  });
}

Image washed_copy(Image source, int runs) {
  const Image copy = host::clone_image(source);
  // Washes the clone in place, one pass at a time, and never writes to the source. With 0 runs the
  // clone comes back unwashed.
  repeat(runs, [&] { newbilateral(copy, copy, 3, 1); });
  return copy;
}

void _details(Image source, Image result, double sigma_s, double sigma_r) {
  host::details(source, result, sigma_s, sigma_r);
}

void _dream_smooth(Image source, Image result) {
  const Stage stage(0.5);
  blur_along_curves(source, result, number("blur_int"));
  stage.next(0.5);
  // Works on the blurred result, not the source, so source and result may be one image, as txtcont
  // passes them.
  deblur_step(result);
}

namespace {

void _wash(Image source, Image result) {
  host::wash(source, result, number("sigma_s"), number("sigma_r"));
}

void _smooth_bilateral(Image source, Image result) {
  blur_along_curves(source, result, number("blur_int"));
  bilateral_passes(result, count("bilateral_intensity"));
}

// Shared by shock_filter and hard_softening, which therefore ask for the same three settings;
// sigma stays at 1 for both.
host::Shock shock_parameters() {
  return {.sigma = 1,
          .str_sigma = number("str_sigma"),
          .blend = number("blend"),
          .iterations = count("iter")};
}

void wash() { filter_tileable(Plan::two_stage, _wash); }

void details() {
  filter_tileable(Plan::two_stage, [](Image source, Image result) {
    _details(source, result, number("sigma_s"), number("sigma_r"));
  });
}

void smooth_bilateral() { filter_tileable(Plan::single_stage, _smooth_bilateral); }

void dream_smooth() { filter_tileable(Plan::single_stage, _dream_smooth); }

void bilateral() {
  filter_photo([](Image photo, Image result) {
    // `iters` is optional: has() is tested first, and without it the photo gets 2 passes.
    newbilateral(photo, result, number("intensity"), has("iters") ? count("iters") : 2);
  });
}

void coherence_filter() {
  filter_photo([](Image, Image result) {
    // The photo argument is unnamed because smooth() works in place on what the result already
    // holds.
    smooth(result, count("iter"), diffusion_parameters(), FloatRange::to_1);
  });
}

void hard_softening() {
  filter_photo([](Image photo, Image result) {
    newbilateral(photo, result, 20, 2);
    // Must follow the washes: it reads the softened result and hardens the edges that are left
    // there.
    host::shock_filter(result, result, shock_parameters());
  });
}

void blur() {
  filter_photo(
      [](Image photo, Image result) { host::blur(photo, result, number("blur_intensity")); });
}

void shock_filter() {
  filter_photo(
      [](Image photo, Image result) { host::shock_filter(photo, result, shock_parameters()); });
}

void normalize_local() {
  filter_photo([](Image, Image result) {
    host::normalize_local(result, result, local_contrast_parameters());
  });
}

void cimg_test() { filter_photo(host::cimg_test); }

constexpr Entry entries[] = {
    {"wash", "flattens textures and keeps edges, like a watercolour wash", wash},
    {"details", "brings out fine detail", details},
    {"smooth_bilateral", "smooths along curves, then flattens what is left", smooth_bilateral},
    {"dream_smooth", "melts the photo along its curves and sharpens the flow", dream_smooth},
    {"bilateral", "repeated edge-preserving washes", bilateral},
    {"coherence_filter", "combs the photo along its edges", coherence_filter},
    {"hard_softening", "soft areas with hard, flowing edges", hard_softening},
    {"blur", "a Gaussian blur", blur},
    {"shock_filter", "turns gradients into crisp, flowing bands", shock_filter},
    {"normalize_local", "stretches the contrast of every neighbourhood", normalize_local},
    {"cimg_test", "the host's test operation", cimg_test},
};

}  // namespace

Family smoothing_family() { return {"smoothing", entries}; }

}  // namespace quorle::filters
