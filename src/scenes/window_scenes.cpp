// A window of the photo on screens, in a frame, on puzzles, across a wall and in sunglasses.
#include "scenes/families.h"
#include "scenes/window.h"

namespace quorle::scenes {
namespace {

// The mode blend, the template mask step and the store, each in a stage of 0.10, of which `stage`
// is the first.
void finish_and_store(const Scene& scene, const Stage& stage, Image canvas, BlendMode mode) {
  // The caller has already opened the first stage, so only two more are opened here, one before
  // the mask step and one before the store.
  scene.mode_blend(canvas, mode);
  stage.next(0.10);
  scene.template_mask_step(canvas);
  stage.next(0.10);
  scene.store(canvas);
}

void tvs() {
  const Scene scene(square_sizes);
  const Image canvas = warp_onto_canvas(scene, staged_window(scene, {590, 460}), quads::tvs);
  scene.stage.next(0.10);
  finish_and_store(scene, scene.stage, canvas, BlendMode::grain_merge);
}

void wall_frame() {
  const Scene scene(square_sizes);
  // The shift is passed as the user gave it, not negated as by default, so here the window itself
  // moves with the shift.
  const Image canvas = staged_window(scene, {960, 960}, user_shift());
  host::resize(canvas, canvas, scene.size);
  finish_and_store(scene, Stage(0.10), canvas, BlendMode::multiply);
}

// The other rows follow the first by the ratios of `class_factors`, to within a pixel: 2164 * 1024
// / 1920 is about 1154. Quads scaled by those factors therefore still fit these canvases.
constexpr SizeTable puzzle_sizes{{2164, 1920}, {1154, 1024}, {789, 700}, {395, 350}};

void puzzle_build() {
  const Scene scene(puzzle_sizes);
  const Image canvas = staged_window(scene, {1200, 1200});
  host::resize(canvas, canvas, scene.size);
  // Source and destination may be the same canvas because the piece is copied before it is warped.
  // Nothing here clears the place it came from.
  move_piece(scene, canvas, canvas, quads::puzzle_build);
  finish_and_store(scene, Stage(0.10), canvas, BlendMode::multiply);
}

void last_piece() {
  const Scene scene(square_sizes);
  const Image window = staged_window(scene, {1200, 1200});
  const Image puzzle = warp_onto_canvas(scene, window, quads::last_piece_puzzle);
  const Image piece = scene.new_canvas();
  // The piece is lifted while the puzzle is still unmasked; masking first could cut away part of
  // what is copied.
  move_piece(scene, puzzle, piece, quads::last_piece);

  const Image nothing = scene.new_canvas();
  const Image around_puzzle = scene.load(template_mask_asset);
  const Image around_piece = scene.load(numbered_mask(2));
  host::blend_mask(puzzle, nothing, around_puzzle, puzzle);
  host::blend_mask(piece, nothing, around_piece, piece);
  // Both pictures were blended with the untouched canvas outside their own shapes, so adding them
  // joins the two without one covering the other.
  host::blend(puzzle, piece, puzzle, BlendMode::addition);
  // This is a second name for the canvas of `piece`, not a new image. The piece is already part of
  // `puzzle`, so its pixels may be overwritten; doing this before the addition would lose it. The
  // product of the masks is bright only where both are bright.
  const Image around_both = piece;
  host::blend(around_puzzle, around_piece, around_both, BlendMode::multiply);

  const Stage stage(0.10);
  scene.stacked_blend(puzzle, {BlendMode::overlay, BlendMode::multiply});
  host::blend_mask(puzzle, scene.picture, around_both, puzzle);
  stage.next(0.10);
  // The template mask step has no counterpart here, so its share passes empty and the store still
  // falls in the third one.
  stage.next(0.10);
  scene.store(puzzle);
}

void wall_intervention() {
  const Scene scene(square_sizes, {.empty = 0.40});
  const Image window = cut_window(scene, scene.photo, {1000, 1000});
  // White leaves the other picture unchanged under multiply, so the wall keeps its look where no
  // poster lies.
  const Image canvas = flat_image(scene.size, white);
  // Never cleared: a mask that opens beyond its own quad shows the earlier ones.
  const Image posters = scene.new_canvas();
  const auto warp = [&](const Quad& quad, Image destination) {
    auto_perspective(window, destination, scene.resolution, quad, usual_widening);
  };
  const auto through_mask = [&](const Quad& quad, int mask) {
    const ImageScope temporaries;
    warp(quad, posters);
    host::blend_mask(posters, canvas, scene.load(numbered_mask(mask)), canvas);
  };
  through_mask(quads::wall_intervention[0], 1);
  // The second quad goes straight onto the canvas, without a mask. It is not drawn on `posters`,
  // so later masks cannot bring it up again.
  warp(quads::wall_intervention[1], canvas);
  // From here on quad index and mask number agree, while the first call pairs quad 0 with mask 1.
  for (const int mask : {2, 3, 4, 5}) through_mask(quads::wall_intervention[mask], mask);
  scene.mode_blend(canvas, BlendMode::multiply);
  scene.store(canvas);
}

// The glasses, at their own size, with the window in both tinted lenses.
Image glasses_showing(Image window) {
  constexpr std::string_view lens_mask_asset = "maskOnlyLens";
  const Image glasses = load_asset(template_asset).copy;
  // The glasses are loaded before this scope begins because they are the result; the images made
  // for the lenses come after it.
  const ImageScope temporaries;
  const Image lenses = host::create_image(host::size_of(glasses));
  for (const Quad& lens : quads::sunglasses_2) {
    auto_perspective(window, lenses, output_resolution(), lens, usual_widening);
  }
  host::blend(lenses, glasses, lenses, BlendMode::multiply);
  const Image around_lenses = host::load_image(lens_mask_asset);
  // The mask is applied pixel by pixel to pictures of the glasses' size, so its own size has to
  // match.
  check_asset_size(lens_mask_asset, around_lenses, host::size_of(glasses));
  host::blend_mask(lenses, glasses, around_lenses, glasses);
  colour_layer(lenses, colour(0), BlendMode::overlay);
  // The lenses go through the same mask twice: first multiplied with the glasses, then again with
  // the colour laid over them.
  host::blend_mask(lenses, glasses, around_lenses, glasses);
  return glasses;
}

// Here the template goes onto the photo, so there is no size table and the result is the window.
void sunglasses_2() {
  const Stage stage(0.40);
  const Image photo = load_asset(photo_asset).copy;
  const Size frame = host::size_of(photo);
  // The window asked for is the photo's own size, so zoom 1 keeps all of it and leaves no room to
  // shift. A zoom below 1 takes the fallback: 1200 x 800 at 0.5 gives 800 x 533.
  const Image window = cut_window_size(photo, frame, following_shift(), positive("zoom"));
  const Size size = host::size_of(window);

  // The lenses need the sharp window, which is blurred in place further down.
  const Image glasses = glasses_showing(window);
  const Size fitted{size.shorter(), size.shorter() * host::get_h(glasses) / host::get_w(glasses)};
  const auto centred_over = [&](Colour ground, Image image) {
    host::resize(image, image, fitted);
    // The size is read back from the resized image, since `fitted` may hold fractions.
    const Size whole = host::size_of(image);
    const Image canvas = flat_image(size, ground);
    host::copyTo(image, canvas, rect_of(whole),
                 centred_on({size.width / 2, size.height / 2}).corner(whole));
    return canvas;
  };
  const Image overlay = centred_over(black, glasses);

  host::blur(window, window, number("blur_size"));
  // Screening a picture with itself brightens its middle tones: 128 becomes about 192.
  host::blend(window, window, window, BlendMode::screen);
  colour_layer(window, colour(0), BlendMode::burn);
  // The white ground extends the mask beyond the glasses, so the blurred window remains there
  // instead of the overlay's black.
  host::blend_mask(overlay, window, centred_over(white, load_asset(template_mask_asset).copy),
                   window);
  store_scene(window, frame);
}

// Each table pointer names the table that the function builds its `Scene` with, so the two have to
// change together. The last entry has none because its size comes from the photo.
constexpr Entry entries[] = {
    {"tvs", "the photo on eleven scattered television screens", each_frame<tvs>, &square_sizes},
    {"wall_frame", "the photo across a wall of picture frames", each_frame<wall_frame>,
     &square_sizes},
    {"puzzle_build", "the photo as a jigsaw with a square lifted out", each_frame<puzzle_build>,
     &puzzle_sizes},
    {"last_piece", "a jigsaw of the photo about to get its last piece", each_frame<last_piece>,
     &square_sizes},
    {"wall_intervention", "the photo pasted six times across a wall", each_frame<wall_intervention>,
     &square_sizes},
    {"sunglasses_2", "the photo sharp in a pair of sunglasses and blurred around them",
     each_frame<sunglasses_2>},
};

}  // namespace

Family window_scenes_family() { return {"window_scenes", entries}; }

}  // namespace quorle::scenes
