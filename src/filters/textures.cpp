// Textures and reliefs laid over the photo.
#include "host/textures.h"

#include "filters/families.h"
#include "host/brushwork.h"
#include "host/edges.h"
#include "host/relief.h"
#include "host/sharpen.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

void _linen(Image result, Image texture) {
  bilateral_passes(result, count("bilateral_intensity"));
  host::blend(result, texture, result, BlendMode::multiply);
  // Sharpens after the multiply, so the weave is sharpened together with the washed photo.
  deblur_step(result);
}

void linen() {
  // Loaded ahead of run_frame(), so the frame's body reuses one image instead of loading it again.
  const Image texture = host::load_image("txt");
  run_frame([&] {
    const Stage stage(0.10);
    const auto [canvas, photo] = load_asset(photo_asset);
    const Image fitted = fit_texture(texture, host::size_of(photo));
    stage.next(0.90);
    // The source is ignored: _linen() washes what the canvas already holds. The cloth was fitted
    // to the whole photo, and under_tile() is called inside the lambda because the part needed
    // depends on the tile.
    whole_or_tiled([&](Image, Image result) { _linen(result, under_tile(fitted)); }, photo, canvas);
    save_asset(photo, canvas);
  });
}

void _txt_synth(Image source, Image result) {
  // With `filled` set, fill is -1 and `fillv` is not read; otherwise fill is `fillv`.
  host::txt_synth(source, result,
                  {.w = number("w"),
                   .h = number("h"),
                   .pw = number("pw"),
                   .ph = number("ph"),
                   .fill = flag("filled") ? -1 : number("fillv"),
                   .d = number("d")});
  deblur_step(result);
}

void txt_synth() {
  filter_photo(Plan::single_stage, [](Image photo, Image canvas) {
    // Lays the ground over the whole canvas before any patches, since a fill afterwards would hide
    // them.
    host::fill(canvas, colour(0));
    whole_or_tiled(_txt_synth, photo, canvas);
  });
}

void _frost(Image, Image result) {
  smooth(result, count("smooth"));
  // Relief comes after the smoothing, so fine grain is calmed before it can be raised. Of the
  // eight values, only the last, `zl`, can be set by the user.
  host::light_relief(result, result, {1.0, 1.0, 1.0, 0.01, 1.0, 0.5, 0.5, number("zl")});
  // A `deblur_thick` of 0 or less skips the sharpening altogether.
  if (number("deblur_thick") > 0) {
    host::deblur(result, result, {.amplitude = number("deblur_thick"), .iterations = 20});
  }
}

void frost() { filter_tileable(Plan::single_stage, _frost); }

void _strong_sobel(Image source, Image result) {
  const Stage stage(0.3);
  // Washes the result and leaves the source as it was, because the last blend needs the untouched
  // photo.
  bilateral_passes(result, count("bilateral_intensity"));

  stage.next(0.3);
  host::strong_sobel(result, result);
  // Screening an image with itself brightens it and leaves black black. On a scale of 0 to 1, a
  // value of 0.5 becomes 0.75 after one boost and 0.9375 after two.
  repeat(count("bright_boost"), [&] { host::blend(result, result, result, BlendMode::screen); });

  stage.next(0.4);
  // Evens out local contrast after the boosts, so faint edges gain strength beside bold ones. The
  // smoothing below then calms the noise that such stretching brings up.
  host::normalize_local(result, result,
                        {.amplitude = 10,
                         .radius = 25,
                         .neighbourhood_smoothness = 0.04,
                         .average_smoothness = 0.02});
  smooth(result, count("smooth"));
  host::blend(result, source, result, blend_mode("mode"));
}

void strong_sobel() { filter_tileable(Plan::single_stage, _strong_sobel); }

void morph() {
  const Image texture = host::load_image("txt");
  filter_photo(Plan::single_stage, [&](Image photo, Image canvas) {
    // The canvas is made white before host::morph() draws the first tile on it.
    host::fill(canvas, white);
    whole_or_tiled([&](Image source, Image result) { host::morph(source, result, texture); }, photo,
                   canvas);
  });
}

// Gives host::flow() the two-image form that filter_tileable() takes.
void _flow(Image source, Image result) { host::flow(source, result); }

void flow() { filter_tileable(Plan::single_stage, _flow); }

constexpr Entry entries[] = {
    {"linen", "the photo printed on woven cloth", linen},
    {"txt_synth", "a collage of the photo, made of its own patches", txt_synth},
    {"frost", "a glazed, icy relief", frost},
    {"strong_sobel", "bold coloured edges, blended with the photo", strong_sobel},
    {"morph", "tone rendered by a texture that grows thick in the dark", morph},
    {"flow", "long streaks that stream along the forms", flow},
};

}  // namespace

Family textures_family() { return {"textures", entries}; }

}  // namespace quorle::filters
