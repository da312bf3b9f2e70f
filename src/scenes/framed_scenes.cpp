// The photo printed, drawn or framed on an everyday thing.
#include "filters/coarse_prints.h"
#include "filters/pencil.h"
#include "scenes/families.h"
#include "scenes/looks.h"
#include "scenes/window.h"

namespace quorle::scenes {
namespace {

// Template sizes by resolution class, the largest first. The scene gives its coordinates for the
// largest and scales them to the others.
constexpr SizeTable advert_sizes{{1920, 2365}, {1024, 1261}, {700, 862}, {350, 431}};

void newspaper_ad() {
  const Scene scene(advert_sizes, {.loading = 0.50});
  const Subject subject = cut_out(scene, {.crop_stage = true});
  // Halftoned before the fit, so the dots are resized with the photo.
  filters::halftone(subject.photo, subject.photo);
  scene.stage.next(0.10);
  fit_subject(subject, {scene.down(1428), scene.down(1428)});
  scene.stage.next(0.10);
  const Layer layer =
      paste(scene, subject, centred_on(scene.scaled(Point{948, 1163})), Unmasked::white_rectangle);
  scene.stage.next(0.10);
  // Under multiply, the white between the dots leaves the paper as it is and the dark dots print
  // on it.
  scene.mode_blend(layer.canvas, BlendMode::multiply);
  scene.stage.next(0.10);
  scene.alpha_step(layer);
  scene.template_mask_step(layer.canvas);
  scene.stage.next(0.10);
  scene.store(layer.canvas);
}

void hands_draw() {
  const Scene scene(wide_sizes);
  const Subject subject = cut_out(scene, {.crop_stage = true});
  scene.stage.next(0.40);
  // Drawn before the fit, so the strokes are scaled with the subject. No blend mode is named after
  // this, unlike in the other scenes here: the drawing keeps its own greys.
  filters::_pencilsketch(subject.photo, subject.photo);
  fit_subject(subject, scene.size);
  const Layer layer =
      paste(scene, subject, centred_on(scene.centre()), Unmasked::thresholded_canvas);
  scene.alpha_step(layer);
  scene.template_mask_step(layer.canvas);
  scene.store(layer.canvas);
}

constexpr SizeTable sign_sizes{{1920, 2461}, {1024, 1313}, {700, 898}, {350, 449}};

void road_sign_2() {
  const Scene scene(sign_sizes);
  const Subject subject = cut_out(scene, {.always = true});
  // Colour 0 fills the dark parts and colour 1 the light ones. This touches the photo but not its
  // mask, so the paste can still leave the background out.
  two_tone_stencil(subject.photo, colour(0), colour(1));
  scene.stage.next(0.40);
  // Fitting the longer side keeps the whole subject within the square. At the largest class a
  // cut-out of 400 by 800 becomes 275 by 550.
  fit_subject(subject, {scene.across(550), scene.across(550)}, Fit::longer_side);
  const Layer layer = paste(scene, subject, centred_on(scene.scaled(Point{1178, 687})));
  scene.stage.next(0.10);
  scene.finish(layer, BlendMode::multiply);
  scene.store(layer.canvas);
}

// Blurs the picture outside "sprite_circle", stretched over the middle four fifths.
void blur_outside_oval(const Scene& scene, Image canvas, const Stage& stage) {
  const ImageScope temporaries;
  const Image sprite = host::load_image_bw("sprite_circle");
  const Image blurred = host::clone_image(canvas);
  stage.next(0.80);
  host::blur(blurred, blurred, number("bg_blur_intensity"));
  // Four fifths of the size with a tenth left on each side centres the oval. At 2904 by 1920 it
  // measures about 2323 by 1536, with its corner near (290, 192).
  host::resize(sprite, sprite, scene.size * 0.8);
  const Image oval = scene.new_grey_canvas();
  host::copyTo(sprite, oval, rect_of(host::size_of(sprite)),
               {0.1 * scene.size.width, 0.1 * scene.size.height});
  // Softens the rim, so that sharp and blurred fade into each other.
  host::blur(oval, oval, number("edge_blur_intensity"));
  // `blend_mask` takes its first image where the mask is black and its second where it is white:
  // blurred outside the oval, sharp within.
  host::blend_mask(blurred, canvas, oval, canvas);
}

constexpr SizeTable film_sizes{{2904, 1920}, {1549, 1024}, {1059, 700}, {530, 350}};

void film_strip() {
  constexpr Rect middle_frame{608, 298, 1685, 1298};
  const Scene scene(film_sizes);
  scene.stage.next(0.50);
  const Image window = cut_window(scene, scene.photo, middle_frame.size());
  host::resize(window, window, scene.scaled(middle_frame.size()));
  const Image canvas = paste(scene, {window}, corner_at(scene.scaled(middle_frame.origin())),
                             Unmasked::no_alpha, no_shift)
                           .canvas;
  // The neighbouring frames show the window's far ends.
  host::copyTo(canvas, canvas, scene.scaled(Rect{1800, 298, 494, 1298}),
               scene.scaled(Point{0, 298}));
  // At the largest class the middle frame spans 608 to 2293. The strip at its right end has gone
  // to 0, and this one, its first 494 columns, goes to 2407. Both neighbours end up 114 away from
  // the middle frame.
  host::copyTo(canvas, canvas, scene.scaled(Rect{608, 298, 494, 1298}),
               scene.scaled(Point{2407, 298}));
  // Has to follow the copies, so that the template's grain falls on the three frames alike and is
  // not copied along with the photo.
  scene.finish({canvas}, BlendMode::grain_merge);
  const Stage stage(0.10);
  blur_outside_oval(scene, canvas, stage);
  stage.next(0.10);
  scene.store(canvas);
}

constexpr SizeTable puzzle_sizes{{2544, 1920}, {1357, 1024}, {928, 700}, {464, 350}};

// The jigsaw has a fixed size: `zoom` plays no part.
void puzzle_build_2() {
  const Scene scene(puzzle_sizes);
  const Subject subject{scene.photo};
  resize_subject(subject,
                 setup_resize(scene.scaled_square(1315), 1, subject.size(), Fit::shorter_side));
  const Layer layer = paste(scene, subject, standing_on(scene.scaled(Point{1300, 1363})));
  // Source and target are the same canvas, so a later piece works on what the earlier ones left.
  // The moves come before the multiply, which then shades the pieces where they lie and not where
  // they came from.
  for (const quads::LoosePiece& piece : quads::puzzle_build_2) {
    move_piece(scene, layer.canvas, layer.canvas, piece);
  }
  scene.finish(layer, BlendMode::multiply);
  scene.store(layer.canvas);
}

constexpr SizeTable dice_sizes{{2233, 1920}, {1191, 1024}, {814, 700}, {407, 350}};

// A block of the pasted photo and the corner where it is repeated for the other die. The block
// keeps its size.
struct SecondFace {
  Rect from;
  Point to;
};

// Pixels of each class, used as they stand. `dices` picks one row and hands it to the copy
// unscaled, so a new class needs its own measured row.
constexpr PerResolution<SecondFace> second_faces{
    {{1028, 917, 310, 320}, {862, 669}},
    {{548, 489, 165, 171}, {460, 357}},
    {{375, 334, 113, 117}, {314, 244}},
    {{187, 167, 56, 58}, {157, 122}},
};

void dices() {
  const Scene scene(dice_sizes);
  scene.stage.next(0.10);
  // As `setup_resize` fits the shorter side, except that a square photo goes by its width.
  const Size photo = host::size_of(scene.photo);
  // `zoom` enlarges the square before the photo is fitted to it. With a square of 950, a photo of
  // 1500 by 1000 becomes 1425 by 950, and one of 1000 by 1500 becomes 950 by 1425.
  const auto [width, height] = scene.scaled_square(950) * positive("zoom");
  host::resize(scene.photo, scene.photo,
               photo.height < photo.width ? Size{height * photo.width / photo.height, height}
                                          : Size{width, width * photo.height / photo.width});
  scene.stage.next(0.30);
  const Image canvas =
      paste(scene, {scene.photo}, corner_at(scene.scaled(Point{1028, 918}))).canvas;
  scene.stage.next(0.20);
  const SecondFace face = scene.pick(second_faces);
  // Copied before the blend, so that each face takes the light of its own place in the template.
  host::copyTo(canvas, canvas, face.from, face.to);
  scene.stage.next(0.10);
  scene.mode_blend(canvas, blend_mode("mode"));
  scene.stage.next(0.10);
  scene.template_mask_step(canvas);
  scene.stage.next(0.10);
  scene.store(canvas);
}

// The size table of an entry must be the one its scene builds `Scene` from, so change both
// together.
constexpr Entry entries[] = {
    {"newspaper_ad", "the photo as a halftone advertisement in a newspaper",
     each_frame<newspaper_ad>, &advert_sizes},
    {"hands_draw", "the photo as a pencil drawing in the making", each_frame<hands_draw>,
     &wide_sizes},
    {"road_sign_2", "the subject in two colours on a road sign", each_frame<road_sign_2>,
     &sign_sizes},
    {"film_strip", "the photo as frames of a strip of film", each_frame<film_strip>, &film_sizes},
    {"puzzle_build_2", "a jigsaw of the photo on a table, two pieces still loose",
     each_frame<puzzle_build_2>, &puzzle_sizes},
    {"dices", "the photo on the faces of two dice", each_frame<dices>, &dice_sizes},
};

}  // namespace

Family framed_scenes_family() { return {"framed_scenes", entries}; }

}  // namespace quorle::scenes
