// A texture under the photo, and recipes around the painting filter.
#include "compositions/composition.h"
#include "compositions/families.h"
#include "runtime/painting.h"

namespace quorle::compositions {
namespace {

// Writes `source` over the texture "res1" in `mode`. The texture is scaled by `zoom` and darkened
// by `transparency`.
void _compose(Image source, Image result) {
  // Divides the `zoom` parameter, so 2.5 keeps the texture at its own size and 5 doubles it.
  constexpr double zoom_of_own_size = 2.5;
  const ImageScope temporaries;
  const Image scaled = scaled_copy(host::load_image("res1"), positive("zoom") / zoom_of_own_size);
  const Image texture = fit_texture(scaled, host::size_of(source), repeat_parameter());
  // The factor scales the texture before the blend, so only the texture darkens: at 0.5 a level of
  // 200 becomes 100, at 1 nothing changes.
  host::multiply_f(texture, number("transparency"), texture);
  host::blend(source, texture, result, blend_mode("mode"));
}

void compose() { filter_photo(Plan::single_stage, _compose); }

void combo611() {
  filter_subject([](Image photo, Image result) {
    const Stage stage(0.20);
    _compose(photo, result);
    stage.next(0.80);
    // Paints over the blend in place, so `_compose` must have filled `result` first.
    _painting_filter(result, diffusion_parameters());
  });
}

void combo1548() {
  compose_photo([](const Pass& pass) {
    const Image picture = host::clone_image(pass.photo);
    desaturate(picture);
    pass.start_work();
    // Chosen once, before any tiling, so every part is painted with the same settings.
    const host::Diffusion diffusion =
        tiling_wanted() ? diffusion_parameters() : swapped_diffusion();
    // The painter ignores its source and works on `part` alone. That is why `picture`, already
    // grey, is passed as both source and result.
    whole_or_tiled([&](Image, Image part) { _painting_filter(part, diffusion); }, picture, picture);
    mask_step(pass.photo, picture);
    return picture;
  });
}

void combo714() {
  compose_photo([](const Pass& pass) {
    // Starts from a fresh single-channel load instead of a desaturated clone, and spreads it to
    // three channels before painting. `pass.photo` stays unpainted for the mask step.
    const Image picture = host::load_image_bw(photo_asset);
    host::convert_bw_to_rgb(picture, picture);
    pass.start_work();
    _painting_filter(picture, swapped_diffusion());
    mask_step(pass.photo, picture);
    return picture;
  });
}

constexpr Entry entries[] = {
    {"_compose", "blends a picture over a scaled and faded texture"},
    {"compose", "the photo blended over a texture", compose},
    {"combo611", "the photo over a texture, painted", combo611},
    {"combo1548", "a painting in greys, which can work tile by tile", combo1548},
    {"combo714", "a painting in greys", combo714},
};

}  // namespace

Family textured_family() { return {"textured", entries}; }

}  // namespace quorle::compositions
