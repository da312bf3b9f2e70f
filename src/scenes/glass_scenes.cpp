// The photo behind glass: crystal balls and soap bubbles. The glass is the template's own light,
// which the photo meets twice in `mode`.
#include "scenes/families.h"
#include "scenes/placement.h"

namespace quorle::scenes {
namespace {

// Feather widths by class for the alpha step. A `Ball` falls back on them, and the bubbles use
// them directly.
constexpr PerResolution<double> usual_feather{10, 7, 5, 3};

// Both blends share one mode, read once from the settings.
void light_pair(const Scene& scene, Image canvas) {
  const BlendMode mode = blend_mode("mode");
  scene.stacked_blend(canvas, {mode, mode});
}

// The template mask step for the templates whose mask comes with an alpha channel.
void alpha_template_mask_step(const Scene& scene, Image canvas) {
  // The size is checked before the blend, which needs the mask and the canvas to match pixel for
  // pixel. White in the mask brings the template back, black keeps the canvas.
  const Image mask = host::load_image_alpha(template_mask_asset);
  check_asset_size(template_mask_asset, mask, scene.size);
  host::blend_mask(canvas, scene.picture, mask, canvas);
}

// The stage lasts just as long as the store and nests inside those the caller still holds open.
void store_in_own_stage(const Scene& scene, Image canvas) {
  const Stage storing(0.10);
  scene.store(canvas);
}

// The two measures differ: `hd_diameter` is in pixels of the largest class and is scaled by
// `show_in_ball`, while `centre` must already be in pixels of the current class. Callers therefore
// scale or pick the centre, but pass the diameter raw.
struct Ball {
  double hd_diameter;
  Point centre;
  PerResolution<double> feather = usual_feather;
};

// The light goes on before the feathered alpha step, so it is faded out at the rim together with
// the photo. The layer's alpha is used up here and only the canvas comes back: the caller still
// has to apply the template mask and store.
Image show_in_ball(const Scene& scene, const Subject& subject, const Ball& ball) {
  fit_subject(subject, scene.scaled_square(ball.hd_diameter));
  const Layer layer = paste(scene, subject, centred_on(ball.centre));
  light_pair(scene, layer.canvas);
  scene.alpha_step(layer, scene.pick(ball.feather));
  return layer.canvas;
}

void crystal_ball_1() {
  const Scene scene(square_sizes);
  const Stage work(0.10);
  const Subject subject = has_subject_mask() ? crop_to_subject(scene.photo) : Subject{scene.photo};
  // Without a subject mask the whole photo is used and there is nothing to refill.
  if (subject.mask) refill_mask(subject);
  const Image canvas =
      show_in_ball(scene, subject, {1358, scene.scaled(Point{971, 870}), {10, 7, 5, 2}});
  alpha_template_mask_step(scene, canvas);
  store_in_own_stage(scene, canvas);
}

void crystal_ball_2() {
  const Scene scene(square_sizes);
  const Stage work(0.10);
  const double margin = scene.pick<double>({20, 15, 10, 5});
  const Subject subject = cut_out(scene.photo, work, {.margin = margin, .crop_stage = true});
  // Listed by class because the values are not plain multiples: 1368 scaled by 700 / 1920 gives
  // about 499, where the table has 500.
  const Point centre = scene.pick<Point>({{964, 1368}, {514, 730}, {352, 500}, {176, 249}});
  const Image canvas = show_in_ball(scene, subject, {636, centre, {7, 5, 3, 2}});
  scene.template_mask_step(canvas);
  store_in_own_stage(scene, canvas);
}

void crystal_ball_3() {
  const Scene scene(square_sizes);
  const Stage work(0.10);
  // The cut-out's stages lie one level deeper, where there is one.
  const Stage innermost(has_subject_mask() ? 0.10 : 1.0);
  const Subject subject = cut_out(scene.photo, innermost);
  const Point centre{scene.centre().x, scene.pick<double>({870, 464, 317, 159})};
  const Image canvas = show_in_ball(scene, subject, {1190, centre});
  alpha_template_mask_step(scene, canvas);
  store_in_own_stage(scene, canvas);
}

constexpr SizeTable bubble_1_sizes{{3615, 1920}, {1928, 1024}, {1318, 700}, {659, 350}};

void inside_bubble_1() {
  const Scene scene(bubble_1_sizes);
  const Subject subject = cut_out(scene);
  // `show_in_ball` cannot serve the bubbles, since their paste needs its own choice for a photo
  // without a mask, and no shift. The order of steps is otherwise the same.
  fit_subject(subject, scene.scaled_square(1436));
  const Layer layer = paste(scene, subject, centred_on(scene.scaled(Point{1004, 938})),
                            Unmasked::thresholded_canvas, no_shift);
  light_pair(scene, layer.canvas);
  scene.alpha_step(layer, scene.pick(usual_feather));
  scene.template_mask_step(layer.canvas);
  store_in_own_stage(scene, layer.canvas);
}

void inside_bubble_2() {
  const Scene scene(square_sizes);
  const Subject subject = cut_out(scene);
  fit_subject(subject, scene.scaled_square(1270));
  const Point centre = scene.pick<Point>({{941, 918}, {502, 490}, {343, 335}, {171, 167}});
  const Layer layer = paste(scene, subject, centred_on(centre), Unmasked::no_alpha, no_shift);
  // The light pair the other way round: the photo meets itself first.
  host::blend(layer.canvas, layer.canvas, layer.canvas, blend_mode("mode"));
  scene.mode_blend(layer.canvas, blend_mode("mode"));
  scene.alpha_step(layer, scene.pick(usual_feather));
  alpha_template_mask_step(scene, layer.canvas);
  // Comes after the template mask step, so the burn colours the whole picture and not just the
  // bubble.
  colour_layer(layer.canvas, colour(0), BlendMode::burn);
  store_in_own_stage(scene, layer.canvas);
}

constexpr Entry entries[] = {
    {"crystal_ball_1", "the photo inside a large crystal ball", each_frame<crystal_ball_1>,
     &square_sizes},
    {"crystal_ball_2", "the photo inside a small crystal ball on the ground",
     each_frame<crystal_ball_2>, &square_sizes},
    {"crystal_ball_3", "the photo inside a crystal ball on a stand", each_frame<crystal_ball_3>,
     &square_sizes},
    {"inside_bubble_1", "the photo in a soap bubble, on a wide picture",
     each_frame<inside_bubble_1>, &bubble_1_sizes},
    {"inside_bubble_2", "the photo in a soap bubble, burnt with a colour",
     each_frame<inside_bubble_2>, &square_sizes},
};

}  // namespace

Family glass_scenes_family() { return {"glass_scenes", entries}; }

}  // namespace quorle::scenes
