// The subject pasted at an anchor and laid into skin, cloth, ice, a card or a lens.
#include "host/contours.h"
#include "scenes/families.h"
#include "scenes/looks.h"
#include "scenes/placement.h"

namespace quorle::scenes {
namespace {

// Smoothed grey line art whose outline fades into the skin.
void ink(const Subject& subject) {
  // Takes the mask without asking whether there is one, so the caller has to provide it. `tattoo`
  // cuts out with `always`.
  const Image mask = subject.mask.value();
  adjust_tone(subject.photo);
  // The fade is one hundredth of the width, 8 for a subject 800 wide, and is made before the fit,
  // so it is scaled with the subject.
  host::blur(mask, mask, subject.size().width / 100);
  normalise_for_painting(subject.photo);
  desaturate(subject.photo);
  // A negative `iter` means no smoothing at all, 0 gives one pass and 3 gives four.
  const int passes = number("iter") < 0 ? 0 : count("iter") + 1;
  smooth(subject.photo, passes, broad_diffusion, FloatRange::to_1);
}

void tattoo(const Scene& scene, double centre_y) {
  const Subject subject = cut_out(scene, {.always = true});
  ink(subject);
  const double side = scene.pick<double>({900, 480, 328, 164});
  fit_subject(subject, {side, side});
  const Layer layer = paste(scene, subject, centred_on({scene.centre().x, centre_y}));
  // Addition lifts black lines to the colour while white stays white, and in the multiply that
  // follows white leaves the skin as it is. Done after the multiply, it would tint the skin too.
  tint_unless_any_channel_is(255, layer.canvas, BlendMode::addition);
  scene.finish(layer, BlendMode::multiply);
  scene.store(layer.canvas);
}

constexpr SizeTable tattoo_1_sizes{{1920, 2885}, {1024, 1539}, {700, 1052}, {350, 526}};

void tattoo_1() {
  const Scene scene(tattoo_1_sizes);
  tattoo(scene, scene.centre().y);
}

void tattoo_2() {
  const Scene scene(square_sizes);
  // Two thirds of the way down: 1280 for a height of 1920.
  tattoo(scene, scene.size.height - scene.size.height / 3);
}

constexpr SizeTable suit_sizes{{2318, 1920}, {1236, 1024}, {845, 700}, {423, 350}};

// The subject is not blended with the template's light, so `adjust_tone` is the means to match it
// to the suit.
void suit_up() {
  const Scene scene(suit_sizes);
  const Subject subject = cut_out(scene, {.always = true});
  adjust_tone(subject.photo);
  const Stage stage(0.10);
  fit_subject(subject, scene.scaled_square(602));
  stage.next(0.20);
  const Layer layer = paste(scene, subject, centred_on({scene.centre().x, scene.down(1100)}));
  stage.next(0.25);
  scene.alpha_step(layer);
  stage.next(0.15);
  scene.template_mask_step(layer.canvas);
  stage.next(0.10);
  scene.store(layer.canvas);
}

// Only the photo's contours show. A subject mask crops it, but cuts nothing away.
void pants_label() {
  const Scene scene(square_sizes);
  const Subject subject{cut_out(scene).photo};
  const bool portrait = subject.size().width < subject.size().height;
  // A square photo does not count as portrait and takes the larger size.
  fit_subject(subject, scene.scaled_square(portrait ? 882 : 1440));
  const Layer layer = paste(scene, subject, centred_on(scene.scaled(Point{822, 835})));
  // The pasted layer only serves to find the contours. They are drawn on a copy of the template,
  // and that copy is what gets stored.
  const Image label = host::clone_image(scene.picture);
  // The level runs against the setting: a `thresh` of 55 gives a level of 200, and raising it
  // lowers the level.
  host::draw_contours(
      layer.canvas, label,
      {.level = 255 - number("thresh"), .thickness = number("thickness"), .colour = colour(0)});
  scene.template_mask_step(label);
  scene.store(label);
}

constexpr SizeTable ice_cube_sizes{{1920, 1740}, {1024, 928}, {700, 634}, {350, 317}};

void ice_cube() {
  const Scene scene(ice_cube_sizes);
  const Subject subject = cut_out(scene);
  const double side = scene.pick<double>({1500, 800, 547, 273});
  fit_subject(subject, {side, side});
  // Over 1920 on purpose, though this template is 1740 high.
  const Point centre{scene.centre().x, 830 * scene.size.height / 1920};
  // At a height of 1740 the centre lies about 752 down. The threshold option supplies an alpha for
  // a photo without a subject mask, which the steps below cannot do without.
  const auto [canvas, alpha] =
      paste(scene, subject, centred_on(centre), Unmasked::thresholded_canvas);

  const Image ice = scene.load("iceCubeMask");
  colour_layer(ice, colour(0), BlendMode::overlay);
  // Writes to the canvas and leaves `ice` as it is, because the plain tinted ice is needed again
  // around the subject.
  host::blend(ice, canvas, canvas, BlendMode::screen);
  // Once inverted, the alpha is white outside the subject: there the blend takes the plain ice,
  // and inside it keeps the photo screened with ice.
  invert(alpha.value());
  host::blend_mask(canvas, ice, *alpha, canvas);
  // Waits until subject and ice are one picture, so that the template shades both alike.
  scene.mode_blend(canvas, BlendMode::multiply);
  scene.template_mask_step(canvas);
  scene.store(canvas);
}

void ice_cube_2() {
  const Scene scene(square_sizes);
  const Subject subject = cut_out(scene);
  fit_subject(subject, scene.scaled_square(1160));
  const Layer layer = paste(scene, subject, centred_on(scene.scaled(Point{1077, 970})),
                            Unmasked::thresholded_canvas);
  scene.stacked_blend(layer.canvas, {BlendMode::overlay, BlendMode::overlay, BlendMode::overlay});
  scene.alpha_step(layer);
  scene.template_mask_step(layer.canvas);
  // Follows the template mask step, so the colour falls on the surroundings as well. In `ice_cube`
  // it goes into the ice alone.
  colour_layer(layer.canvas, colour(0), BlendMode::overlay);
  scene.store(layer.canvas);
}

void card() {
  const Scene scene(wide_sizes);
  const Subject subject = cut_out(scene, {.always = true, .crop_stage = true});
  fit_subject(subject, scene.scaled_square(1430));
  // The point halfway across and seven eighths down the photo is laid on the canvas point. At the
  // largest class a subject 1600 high has it 1400 down, so its top comes to 29.
  const Anchor anchor{.on_canvas = {scene.centre().x, scene.down(1429)},
                      .of_photo = {0.5, 7.0 / 8}};
  const Layer layer = paste(scene, subject, anchor);
  const Image beyond_band = draw_border_band(layer);
  // Stands in for the alpha step, which is no longer possible because `draw_border_band` has
  // released the alpha. White beyond the band brings the template back and wipes out the black
  // there.
  host::blend_mask(layer.canvas, scene.picture, beyond_band, layer.canvas);
  scene.template_mask_step(layer.canvas);
  scene.store(layer.canvas);
}

// Multiplies the whole photo, blurred and as high as the template, into the template's opening.
void show_out_of_focus(const Scene& scene) {
  const ImageScope temporaries;
  const Image blurred = host::clone_image(scene.photo);
  const Size photo = host::size_of(blurred);
  host::blur(blurred, blurred, scene.across(7));
  // Keeps the photo's proportions: 3000 by 2000 becomes 2880 by 1920 under a template 1920 high.
  host::resize(blurred, blurred,
               {scene.size.height * photo.width / photo.height, scene.size.height});
  const Image view = scene.new_canvas();
  host::copyTo(blurred, view, rect_of(host::size_of(blurred)), {0, 0});
  scene.mode_blend(view, BlendMode::multiply);
  // Writes into `scene.picture` itself. From here on, the steps that put the template back put
  // this blurred view back with it.
  host::blend_mask(view, scene.picture, scene.load(template_mask_asset), scene.picture);
}

void lens() {
  const Scene scene(wide_sizes);
  // Must come before the subject is blended in, so that the sharp subject is laid over the picture
  // that already holds the blurred photo.
  show_out_of_focus(scene);
  const Subject subject = cut_out(scene, {.always = true});
  const double side = scene.pick<double>({617, 329, 225, 112});
  fit_subject(subject, {side, side});
  const Layer layer = paste(scene, subject, centred_on(scene.scaled(Point{1103, 916})));
  scene.alpha_step(layer);
  // The first template mask has already shaped the blurred opening, so the lens needs the second.
  scene.template_mask_step(layer.canvas, numbered_mask(2));
  scene.store(layer.canvas);
}

// Each entry repeats the size table that its scene is built from. Keep the two the same.
constexpr Entry entries[] = {
    {"tattoo_1", "the subject tattooed on an arm", each_frame<tattoo_1>, &tattoo_1_sizes},
    {"tattoo_2", "the subject tattooed between the shoulders", each_frame<tattoo_2>, &square_sizes},
    {"suit_up", "the subject inside a suit", each_frame<suit_up>, &suit_sizes},
    {"pants_label", "the photo's contours burnt into the label of a pair of jeans",
     each_frame<pants_label>, &square_sizes},
    {"ice_cube", "the subject frozen in a tinted ice cube", each_frame<ice_cube>, &ice_cube_sizes},
    {"ice_cube_2", "the subject in clear ice, under a coloured light", each_frame<ice_cube_2>,
     &square_sizes},
    {"card", "the subject with a coloured border, on a trading card", each_frame<card>,
     &wide_sizes},
    {"lens", "the subject sharp in a lens, the photo blurred around it", each_frame<lens>,
     &wide_sizes},
};

}  // namespace

Family overlay_scenes_family() { return {"overlay_scenes", entries}; }

}  // namespace quorle::scenes
