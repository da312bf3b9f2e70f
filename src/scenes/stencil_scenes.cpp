// The photo as a two-tone stencil, sprayed on a wall or held up as a silhouette.
#include "scenes/families.h"
#include "scenes/looks.h"
#include "scenes/placement.h"

namespace quorle::scenes {
namespace {

// The stencil, its edges smoothed and, unless `blur_smooth` is 0, with a mist of paint around them.
// Leaves the stage of the placement open.
void spray_stencil(const Scene& scene, Image photo, double smoothing_share = 0.40) {
  two_tone_stencil(photo, colour(0), white);
  scene.stage.next(smoothing_share);
  // Smoothed before the mist is made, since the mist is a blurred copy of these edges.
  smooth(photo, 4, broad_diffusion, FloatRange::to_1);
  scene.stage.next(0.10);
  if (const double mist = number("blur_smooth"); mist != 0) {
    const ImageScope temporaries;
    const Image blurred = blurred_copy(photo, mist);
    // Multiplying never lightens: white on white stays 255, while white beside an edge takes on
    // the blurred colour.
    host::blend(photo, blurred, photo, BlendMode::multiply);
  }
  scene.stage.next(0.10);
}

void paint_on_wall(const Scene& scene, const Subject& subject, Size base, Anchor anchor) {
  // The base goes to the shorter side, so a photo may run over the canvas; `paste` trims what lies
  // outside.
  fit_subject(subject, base);
  // Without a mask the whole photo counts as subject, so the alpha step in `finish` puts the
  // template back around its rectangle.
  const Layer layer = paste(scene, subject, anchor, Unmasked::white_rectangle);
  scene.stage.next(0.10);
  scene.finish(layer, blend_mode("mode"));
  scene.store(layer.canvas);
}

// A subject takes two thirds of the wall; a whole photo covers it from the top edge down.
void paint_subject_or_mural(const Scene& scene, const Subject& subject, Anchor subject_anchor) {
  if (subject.mask) {
    // On a wall of 1095 by 1024 the base is 730 by 682.67; at zoom 1 a subject of 400 by 800
    // becomes 730 by 1460.
    paint_on_wall(scene, subject, scene.size * 2 / 3, subject_anchor);
  } else {
    // Without a shift, a photo taller than the wall keeps its top and loses its foot.
    paint_on_wall(scene, subject, scene.size, hanging_from({scene.centre().x, 0}));
  }
}

constexpr SizeTable wall_1_sizes{{2054, 1920}, {1095, 1024}, {749, 700}, {374, 350}};

void stencilwall_1() {
  const Scene scene(wall_1_sizes, {.empty = 0, .loading = 0});
  const Subject subject = cut_out(scene, {.crop_stage = true});
  spray_stencil(scene, subject.photo);
  // The anchor counts only when there is a mask. In the 1024 class the foot stands at 1160 * 1024
  // / 1920, about 619 pixels down.
  paint_subject_or_mural(scene, subject, standing_on({scene.centre().x, scene.down(1160)}));
}

constexpr SizeTable wall_2_sizes{{1920, 1935}, {1024, 1032}, {700, 705}, {350, 353}};

void stencilwall_2() {
  const Scene scene(wall_2_sizes);
  const Subject subject = cut_out(scene);
  spray_stencil(scene, subject.photo);
  paint_subject_or_mural(scene, subject, centred_on(scene.centre()));
}

constexpr SizeTable wall_3_sizes{{2881, 1920}, {1537, 1024}, {1050, 700}, {525, 350}};

void stencilwall_3() {
  const Scene scene(wall_3_sizes);
  const Subject subject = cut_out(scene);
  spray_stencil(scene, subject.photo, 0.30);
  // The square base makes the shorter side equal to the wall's width for a landscape photo and to
  // its height otherwise. At zoom 1 on 1537 by 1024, a photo of 1500 by 1000 becomes 2305.5 by
  // 1537, and one of 800 by 1200 becomes 1024 by 1536.
  const bool landscape = subject.size().width > subject.size().height;
  const double side = landscape ? scene.size.width : scene.size.height;
  paint_on_wall(scene, subject, {side, side}, centred_on(scene.centre()));
}

constexpr SizeTable wall_4_sizes{{2902, 1920}, {1548, 1024}, {1058, 700}, {529, 350}};

void stencilwall_4() {
  const Scene scene(wall_4_sizes);
  const Subject subject = cut_out(scene);
  spray_stencil(scene, subject.photo);
  // Both sides of the base are the wall's width, so at zoom 1 neither side of the photo ends up
  // shorter than that: on 1548 by 1024, 1000 by 1500 becomes 1548 by 2322.
  paint_on_wall(scene, subject, {scene.size.width, scene.size.width}, centred_on(scene.centre()));
}

constexpr SizeTable wall_5_sizes{{2350, 1860}, {1294, 1024}, {884, 700}, {442, 350}};

void stencilwall_5() {
  const Scene scene(wall_5_sizes);
  const Subject subject = cut_out(scene);
  spray_stencil(scene, subject.photo);
  // Here the base is the wall itself, so the shorter side takes the wall's length on its own axis:
  // at zoom 1, 600 by 800 on 1294 by 1024 becomes 1294 by 1725.33.
  paint_on_wall(scene, subject, scene.size, centred_on(scene.centre()));
}

constexpr SizeTable wall_6_sizes{{2300, 1920}, {1227, 1024}, {839, 700}, {419, 350}};

// Nothing stands in front of this wall, so it has no template mask.
void stencilwall_6() {
  const Scene scene(wall_6_sizes);
  const Subject subject = cut_out(scene, {.always = true, .crop_stage = true});
  spray_stencil(scene, subject.photo);
  fit_subject(subject, scene.scaled_square(1200));
  // If there is no mask, the layer has no alpha and the alpha step below does nothing.
  const Layer layer = paste(scene, subject, centred_on(scene.centre()));
  scene.stage.next(0.10);
  scene.mode_blend(layer.canvas, blend_mode("mode"));
  scene.alpha_step(layer);
  scene.store(layer.canvas);
}

void holding_silhouette() {
  const Scene scene(square_sizes);
  const Subject subject = cut_out(scene, {.always = true, .crop_stage = true});
  two_tone_stencil(subject.photo, colour(0), white);
  // The table holds whole pixels close to 1000 scaled to each class, for example 533 for 533.33 in
  // the 1024 class.
  const double side = scene.pick<double>({1000, 533, 365, 182});
  fit_subject(subject, {side, side});
  const Layer layer =
      paste(scene, subject, centred_on({scene.centre().x, scene.centre().y - scene.down(250)}));
  // No mode blend comes before this, so the stencil's colours are not mixed with the template's up
  // to here.
  scene.alpha_step(layer);
  scene.template_mask_step(layer.canvas);
  // As its own mask, the stencil lets the template through wherever it is light.
  host::blend_mask(layer.canvas, scene.picture, layer.canvas, layer.canvas);
  const Stage storing(0.10);
  scene.store(layer.canvas);
}

constexpr Entry entries[] = {
    {"stencilwall_1", "a stencil of the subject standing at the foot of a wall",
     each_frame<stencilwall_1>, &wall_1_sizes},
    {"stencilwall_2", "a stencil in the middle of a square wall", each_frame<stencilwall_2>,
     &wall_2_sizes},
    {"stencilwall_3", "a stencil at least as high as a wide wall", each_frame<stencilwall_3>,
     &wall_3_sizes},
    {"stencilwall_4", "a close-up stencil that fills a wide wall", each_frame<stencilwall_4>,
     &wall_4_sizes},
    {"stencilwall_5", "a stencil mural that covers a wall", each_frame<stencilwall_5>,
     &wall_5_sizes},
    {"stencilwall_6", "a stencil of the subject on a bare wall", each_frame<stencilwall_6>,
     &wall_6_sizes},
    {"holding_silhouette", "the subject as a cut-paper silhouette held against the sky",
     each_frame<holding_silhouette>, &square_sizes},
};

}  // namespace

Family stencil_scenes_family() { return {"stencil_scenes", entries}; }

}  // namespace quorle::scenes
