// The subject redrawn for its setting: in neon, as an engraving, as a sketch, as a print on cloth.
#include "filters/line_sketch.h"
#include "host/edges.h"
#include "host/flat_colour.h"
#include "host/print.h"
#include "scenes/families.h"
#include "scenes/looks.h"
#include "scenes/placement.h"

namespace quorle::scenes {
namespace {

void glowing_edges(Image canvas) {
  // The glow is blurred from the bare edges and screened on twice. An edge and a glow of 100 give
  // about 161, then about 198; black stays black where no glow reaches.
  const ImageScope temporaries;
  host::gradient_norm(canvas, canvas, 3, 1);
  const Image glow = blurred_copy(canvas, 7);
  host::blend(glow, canvas, canvas, BlendMode::screen);
  host::blend(glow, canvas, canvas, BlendMode::screen);
  host::convert_bw_to_rgb(canvas, canvas);
}

constexpr SizeTable neon_sizes{{2240, 1920}, {1195, 1024}, {817, 700}, {408, 350}};

void neon_frame() {
  empty_stage(0.10);
  const Scene scene(neon_sizes);
  const Subject subject = cut_out(scene, {.crop_stage = true});
  fit_subject(subject, scene.scaled_square(1518));
  const Layer layer = paste(scene, subject, centred_on(scene.centre()));
  // Traced after pasting, so the edge and blur sizes are in template pixels, whatever the photo's
  // own size was.
  glowing_edges(layer.canvas);
  // A mask's alpha was made in `paste`, so the edge work has not altered it.
  scene.alpha_step(layer, scene.pick<double>({7, 5, 3, 3}));
  scene.template_mask_step(layer.canvas);
  // Applied after the mask step, so the frame is tinted together with the tubes.
  colour_layer(layer.canvas, colour(0), BlendMode::overlay);
  scene.stage.next(0.10);
  scene.store(layer.canvas);
}

void engrave_on_banknote_paper(Image canvas) {
  constexpr Colour paper{.red = 243, .green = 244, .blue = 225};
  const ImageScope temporaries;
  desaturate(canvas);
  // Multiplied back in after the cartoon step and again after the stomp, so the photo's own
  // shading marks both results.
  const Image tones = host::clone_image(canvas);
  host::cartoonize(canvas, canvas, 20, 10);
  host::blend(tones, canvas, canvas, BlendMode::multiply);
  // Reads a clone, so the source stays whole while the canvas is overwritten.
  host::color_stomp(
      host::clone_image(canvas), canvas,
      {.colour = grey(128), .length1 = 12, .length2 = 5, .angle = 30, .displacev = 25});
  host::blend(tones, canvas, canvas, BlendMode::multiply);
  // White turns into the paper colour, black stays, and a grey of 128 becomes about 122, 122, 113.
  host::blend(canvas, flat_image(host::size_of(canvas), paper), canvas, BlendMode::multiply);
}

constexpr SizeTable dollar_sizes{{2914, 1920}, {1554, 1024}, {1062, 700}, {531, 350}};

void dollar() {
  const Scene scene(dollar_sizes);
  const Subject subject = cut_out(scene, {.margin = 0});
  adjust_tone(subject.photo);
  fit_subject(subject, scene.scaled_square(1900));
  const Point foot = scene.pick<Point>({{1380, 1900}, {736, 1013}, {502, 693}, {251, 346}});
  // Without a mask the alpha comes from the pasted photo, before the engraving changes which
  // pixels are black.
  const Layer layer = paste(scene, subject, standing_on(foot), Unmasked::thresholded_canvas);
  engrave_on_banknote_paper(layer.canvas);
  scene.alpha_step(layer);
  scene.template_mask_step(layer.canvas);
  scene.stage.next(0.10);
  scene.store(layer.canvas);
}

constexpr SizeTable sketchbook_sizes{{1920, 2409}, {1024, 1285}, {700, 878}, {350, 439}};

void sketchbook() {
  const Scene scene(sketchbook_sizes);
  const Subject subject = cut_out(scene, {.always = true, .crop_stage = true});
  // The sketch overwrites the photo, and `compose_with_photo` needs both. It runs before
  // `fit_subject`, which would resize only one of them.
  const Image unsketched = host::clone_image(subject.photo);
  scene.stage.next(0.80);
  filters::scene_sketch(subject.photo);
  filters::tint_lines(subject.photo);
  filters::compose_with_photo(unsketched, subject.photo);
  scene.stage.next(0.10);
  const double side = scene.pick<double>({1563, 833, 570, 285});
  fit_subject(subject, {side, side});
  const Layer layer = paste(scene, subject, centred_on(scene.centre()));
  // Multiplying leaves the page as it is under white and keeps black lines black.
  scene.mode_blend(layer.canvas, BlendMode::multiply);
  scene.alpha_step(layer);
  scene.store(layer.canvas);
}

void sketch_lost() {
  const Scene scene(square_sizes);
  const Subject subject = cut_out(scene, {.crop_stage = true});
  scene.stage.next(0.80);
  filters::scene_sketch(subject.photo);
  scene.stage.next(0.10);
  fit_subject(subject, scene.scaled_square(888));
  const Point foot = scene.pick<Point>({{910, 1000}, {485, 533}, {332, 365}, {166, 182}});
  const Layer layer = paste(scene, subject, standing_on(foot), Unmasked::thresholded_canvas);
  // Adding lifts black lines to the chosen colour and leaves white at 255. The alpha was taken in
  // `paste`, before this also lifts the black around the subject.
  colour_layer(layer.canvas, colour(0), BlendMode::addition);
  // Changes the scene's own picture, so all three steps of `finish` work with the tinted template.
  colour_layer(scene.picture, colour(0), BlendMode::screen);
  scene.finish(layer, BlendMode::multiply);
  scene.store(layer.canvas);
}

constexpr SizeTable shirt_sizes{{2282, 1920}, {1217, 1024}, {832, 700}, {416, 350}};

void t_shirt() {
  const Scene scene(shirt_sizes);
  const Subject subject = cut_out(scene);
  wash_photo(subject.photo);
  // Hard light of a photo with itself adds contrast: 64 falls to about 32 and 192 rises to about
  // 224.
  host::blend(subject.photo, subject.photo, subject.photo, BlendMode::hardlight);
  fit_subject(subject, scene.scaled_square(1675));
  const Point foot = scene.pick<Point>({{1173, 1650}, {625, 880}, {428, 602}, {214, 300}});
  const Layer layer = paste(scene, subject, standing_on(foot));
  tint_unless_any_channel_is(0, layer.canvas, BlendMode::softlight);
  // Screening with black changes nothing, so dark parts of the print let the shirt show.
  scene.finish(layer, BlendMode::screen);
  scene.store(layer.canvas);
}

constexpr Entry entries[] = {
    {"neon_frame", "the photo's outlines as neon tubes in a frame", each_frame<neon_frame>,
     &neon_sizes},
    {"dollar", "the subject engraved on a banknote", each_frame<dollar>, &dollar_sizes},
    {"sketchbook", "the subject drawn in a sketchbook", each_frame<sketchbook>, &sketchbook_sizes},
    {"sketch_lost", "a sketch of the subject on a lost-and-found poster", each_frame<sketch_lost>,
     &square_sizes},
    {"t_shirt", "the subject printed on a dark shirt", each_frame<t_shirt>, &shirt_sizes},
};

}  // namespace

Family styled_scenes_family() { return {"styled_scenes", entries}; }

}  // namespace quorle::scenes
