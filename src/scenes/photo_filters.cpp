// Three filters that are kept with the scenes. They restyle the whole photo and use no template.
#include "host/edges.h"
#include "host/sharpen.h"
#include "host/smooth.h"
#include "scenes/families.h"
#include "scenes/looks.h"

namespace quorle::scenes {
namespace {

// One pass, whatever `frames` says.
void tint() {
  const Stage stage(0.10);
  const Image picture = host::load_image_bw(photo_asset);
  host::convert_bw_to_rgb(picture, picture);
  host::brightness_contrast(picture, number("contrast"), 0);
  const Image ground = flat_image(host::size_of(picture), colour(0));
  stage.next(0.80);
  host::blend(picture, ground, picture, blend_mode("mode"));
  // The photo is loaded a second time because `picture` was read in grey, and only when there is a
  // mask to need its colours.
  if (has_subject_mask()) mask_step(host::load_image(photo_asset), picture);
  stage.next(0.10);
  host::save_image(picture, result_asset);
}

// Turns the photo into smooth patches of black and white, in three channels.
void reduce_to_pattern(Image image) {
  constexpr int passes = 4;
  for (int pass = 0; pass < passes; ++pass) normalise_for_painting(image);
  smooth(image, passes, broad_diffusion, FloatRange::to_1);
  // The blur grows with the width, 3 at 700 and 6 at 1400, so the patches look alike at different
  // sizes. It comes before the threshold, which would otherwise leave ragged edges.
  host::blur(image, image, 3 * host::get_w(image) / 700);
  host::threshold(image, image, host::Threshold::binary, number("thresh"));
  host::convert_bw_to_rgb(image, image);
}

void gradient_paint() {
  empty_stage(0.10);
  const Stage stage(0.10);
  const auto [picture, photo] = load_asset(photo_asset);
  reduce_to_pattern(picture);
  // The pattern gives the value, the photo hue and saturation: black patches stay black, white
  // ones show the photo's colour at full brightness.
  host::blend(picture, photo, picture, BlendMode::value);
  // Cloned only for its size, as the gradient then fills it completely.
  const Image gradient = host::clone_image(picture);
  host::fill_gradient(gradient, colour(0), colour(1), host::Ramp::rightwards);
  // Darken keeps the lower value in each channel, so black patches stay black and bright ones are
  // capped by the gradient: 255 over 120 becomes 120.
  host::blend(gradient, picture, picture, BlendMode::darken);
  mask_step(photo, picture);
  stage.next(0.10);
  host::save_image(picture, result_asset);
}

// Multiplies the source by dark outlines of its shock-filtered self.
void _mosaic(Image source, Image result) {
  const ImageScope temporaries;
  const Stage stage(0.1);
  // Filters a clone, since the source is needed unchanged for the final multiply.
  const Image outlines = host::clone_image(source);
  stage.next(0.4);
  host::shock_filter(
      outlines, outlines,
      {.sigma = 1, .str_sigma = number("str_sigma"), .blend = 1, .iterations = count("iter")});
  stage.next(0.2);
  host::gradient_norm(outlines, outlines, 3, 1);
  stage.next(0.1);
  host::convert_bw_to_rgb(outlines, outlines);
  stage.next(0.2);
  // The gradient is bright at edges and black in flat areas. Inverted, flat areas turn white and
  // leave the source alone in the multiply, while edges darken it.
  invert(outlines);
  host::blend(outlines, source, result, BlendMode::multiply);
}

void mosaic() { filter_tileable(Plan::single_stage, _mosaic); }

// No entry has a size table, as there is no template to match. Only `gradient_paint` is wrapped in
// `each_frame`.
constexpr Entry entries[] = {
    {"tint", "the photo in grey, blended over a flat colour", tint},
    {"gradient_paint", "a bold pattern of the photo in a two-colour gradient",
     each_frame<gradient_paint>},
    {"mosaic", "dark outlines that break the photo into flowing cells", mosaic},
};

}  // namespace

Family photo_filters_family() { return {"photo_filters", entries}; }

}  // namespace quorle::scenes
