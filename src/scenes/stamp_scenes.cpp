// The subject pressed into wax or metal, printed in a newspaper, or mirrored in water.
#include "filters/coarse_prints.h"
#include "host/relief.h"
#include "host/smooth.h"
#include "scenes/families.h"
#include "scenes/window.h"

namespace quorle::scenes {
namespace {

// These scenes begin with their cut-out.
constexpr Opening no_opening{.empty = 0, .loading = 0};

// Cuts the subject out without a margin and turns it grey, in the stage of its look.
Subject grey_subject(const Scene& scene) {
  const Subject subject = cut_out(scene, {.margin = 0, .crop_stage = true});
  scene.stage.next(0.40);
  desaturate(subject.photo);
  return subject;
}

// Leaves in `photo` how far it differs from `surface` lit from above its centre.
void difference_from_relief(Image surface, double lamp_height, Image photo) {
  const Image relief = host::clone_image(surface);
  // The parameters do not go where their names suggest; the looks are tuned that way.
  host::light_relief(relief, relief,
                     {.ambient_light = 2 * number("ambient_light"),
                      .specular_lightness = 0.1,
                      .specular_size = 0.1,
                      .light_smoothness = number("darkness"),
                      .darkness = 1.1 - number("detail"),
                      .x = 0.5,
                      .y = 0.5,
                      .z = lamp_height});
  host::blend(relief, photo, photo, BlendMode::difference);
  host::del_image(relief);
}

// A new canvas: the subject in the middle of the template, in the stage of the finish.
Image pressed_in(const Scene& scene, const Subject& subject, double hd_side) {
  scene.stage.next(0.10);
  fit_subject(subject, scene.scaled_square(hd_side));
  const Layer layer = paste(scene, subject, centred_on(scene.centre()), Unmasked::white_rectangle);
  scene.stage.next(0.10);
  scene.alpha_step(layer);
  return layer.canvas;
}

void wax_stamp_3() {
  const Scene scene(square_sizes, no_opening);
  const Subject subject = grey_subject(scene);
  difference_from_relief(subject.photo, 3, subject.photo);

  const Image canvas = pressed_in(scene, subject, 1300);
  scene.template_mask_step(canvas);
  colour_layer(canvas, colour(0), BlendMode::grain_merge);
  scene.template_mask_step(canvas, numbered_mask(2));
  scene.store(canvas);
}

void strike(Image photo, double blur_size) {
  const ImageScope temporaries;
  host::emboss(photo, photo, number("intensity"));
  const Image embossed = host::clone_image(photo);
  const Image rounded = blurred_copy(photo, blur_size);
  difference_from_relief(rounded, 1, photo);
  host::blend(photo, photo, photo, BlendMode::screen);
  host::blend(photo, embossed, photo, BlendMode::lighten);
}

void coin() {
  const Scene scene(square_sizes, no_opening);
  const double uncropped_width = host::get_w(scene.photo);
  const Subject subject = grey_subject(scene);
  strike(subject.photo, 5 * uncropped_width / 1024);

  const Image canvas = pressed_in(scene, subject, 1400);
  scene.mode_blend(canvas, BlendMode::multiply);
  scene.template_mask_step(canvas);
  scene.store(canvas);
}

void print_in_halftone(Image photo) {
  const ImageScope temporaries;
  const Image halftone = host::clone_image(photo);
  filters::halftone(photo, halftone);
  host::blend(halftone, photo, photo, BlendMode::overlay);
}

constexpr SizeTable newspaper_sizes{{2111, 1920}, {1126, 1024}, {770, 700}, {385, 350}};

void newspaper() {
  const Scene scene(newspaper_sizes, no_opening);
  Subject subject = grey_subject(scene);
  print_in_halftone(subject.photo);

  scene.stage.next(0.10);
  if (!subject.mask) subject.mask = flat_image(subject.size(), white);
  const Layer layer = warp_window(scene, subject, {700, 650}, quads::newspaper);
  scene.stage.next(0.10);
  scene.finish(layer, BlendMode::multiply);
  scene.store(layer.canvas);
}

// The subject upside down, widening from the foot of its placed self to the template's bottom edge.
Layer reflection_of(const Scene& scene, const Subject& subject, const Placement& placed) {
  const Layer layer{scene.new_canvas(), scene.new_grey_canvas()};
  const auto [width, height] = scene.size;
  const Point foot{placed.paste.x, placed.paste.y + placed.visible.height};
  // A shift may leave no foot to mirror, or no water below it.
  if (placed.visible.width < 0.5 || height - foot.y < 0.5) return layer;
  const Quad quad{{0, height}, {width, height}, foot, {foot.x + placed.visible.width, foot.y}};
  warp_into(subject.photo, layer.canvas, quad);
  warp_into(subject.mask.value(), *layer.alpha, quad);
  return layer;
}

constexpr SizeTable splash_sizes{{2455, 1920}, {1309, 1024}, {895, 700}, {448, 350}};

void water_splash_2() {
  const Scene scene(splash_sizes, {.empty = 0});
  const Subject subject = cut_out(scene, {.always = true});
  fit_subject(subject, scene.scaled_square(1200), Fit::longer_side);
  const Anchor anchor = standing_on({scene.centre().x, scene.down(1200)});
  const Layer water = reflection_of(
      scene, subject,
      setup_location(subject.size(), scene.size, user_shift(), anchor.corner(subject.size())));
  const auto [canvas, alpha] = paste(scene, subject, anchor);

  scene.stage.next(0.10);
  scene.mode_blend(water.canvas, BlendMode::grain_merge);
  scene.alpha_step(water);
  host::blend(canvas, water.canvas, canvas, BlendMode::multiply);
  host::blend_mask(water.canvas, canvas, alpha.value(), canvas);

  // Where the template is dark, as in its splashes, it shows through the subject.
  const Image negative = host::clone_image(scene.picture);
  invert(negative);
  host::blend(negative, canvas, canvas, BlendMode::screen);
  host::blend(scene.picture, canvas, canvas, BlendMode::darken);
  colour_layer(canvas, colour(0), BlendMode::overlay);
  scene.store(canvas);
}

constexpr Entry entries[] = {
    {"wax_stamp_3", "the subject in relief in a wax seal", each_frame<wax_stamp_3>, &square_sizes},
    {"coin", "the subject struck on a coin", each_frame<coin>, &square_sizes},
    {"newspaper", "the photo as a halftone on a front page", each_frame<newspaper>,
     &newspaper_sizes},
    {"water_splash_2", "the subject rising from water, above its reflection",
     each_frame<water_splash_2>, &splash_sizes},
};

}  // namespace

Family stamp_scenes_family() { return {"stamp_scenes", entries}; }

}  // namespace quorle::scenes
