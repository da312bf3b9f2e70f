// The photo on surfaces that the template shows in perspective.
#include "filters/coarse_prints.h"
#include "scenes/families.h"
#include "scenes/looks.h"
#include "scenes/window.h"

namespace quorle::scenes {
namespace {

// For the scenes without a window: `zoom` widens the quad by that many percent, and the user's
// shift moves it. The image is released.
Image warp_whole(const Scene& scene, Image image, const Quad& quad, Image canvas) {
  // Photo and mask come through here one at a time and must get the same quad, zoom and shift to
  // stay aligned; the last two are read from the same user values.
  auto_perspective(image, canvas, scene.resolution, quad, number("zoom"), user_shift());
  host::del_image(image);
  return canvas;
}

void floating_underwater() {
  const Scene scene(wide_sizes);
  const auto [photo, mask] = cut_out(scene);
  const Quad& quad = quads::floating_underwater;
  const Image canvas = warp_whole(scene, photo, quad, scene.new_canvas());
  // Without a mask the alpha is taken from the warped canvas, and this has to happen before the
  // border band, which needs it.
  const Image alpha =
      mask ? warp_whole(scene, *mask, quad, scene.new_grey_canvas()) : thresholded_canvas(canvas);
  const Image beyond_band = draw_border_band({canvas, alpha});
  scene.stacked_blend(canvas, {BlendMode::overlay, BlendMode::overlay});
  // This mask is already white where the template belongs, unlike a layer's alpha, so it goes in
  // without being inverted.
  host::blend_mask(canvas, scene.picture, beyond_band, canvas);
  scene.template_mask_step(canvas);
  scene.store(canvas);
}

void arcade_console() {
  const Scene scene(square_sizes);
  scene.stage.next(0.80);
  // Done on the flat photo, so the blocks shrink and slant with the screen in the warp.
  filters::pixel_art(scene.photo, scene.photo);
  const Image canvas = warp_whole(scene, scene.photo, quads::arcade_console, scene.new_canvas());
  // The layer has no alpha. Multiplying by the black around the warped photo gives black, and it
  // is the template mask that brings the template back there.
  scene.finish({canvas}, BlendMode::multiply);
  scene.store(canvas);
}

constexpr SizeTable chalkboard_sizes{{1920, 2245}, {1024, 1197}, {700, 818}, {350, 409}};

void chalkboard() {
  const Scene scene(chalkboard_sizes);
  const Subject subject = cut_out(scene);
  // The look is finished on the photo first, since the window below is taken from it.
  wash_photo(subject.photo);
  desaturate(subject.photo);
  adjust_tone(subject.photo);
  // `zoom` divides the window and also widens the quad.
  const Layer layer = warp_window(scene, subject, {600, 600}, quads::chalkboard, number("zoom"));
  scene.stacked_blend(layer.canvas, {BlendMode::overlay, BlendMode::overlay});
  scene.alpha_step(layer);
  scene.template_mask_step(layer.canvas);
  scene.store(layer.canvas);
}

void tvs_stack() {
  const Scene scene(square_sizes);
  const Image window = cut_window(scene, scene.photo, {600, 480}, user_shift());
  const Image canvas = warp_onto_canvas(scene, window, quads::tvs_stack);
  scene.stage.next(0.30);
  // Grain merge adds photo and template and takes off 128, so 200 on 100 gives 172 and a grey of
  // 128 leaves the template unchanged.
  scene.finish({canvas}, BlendMode::grain_merge);
  scene.store(canvas);
}

void cross_puzzle() {
  const Scene scene(square_sizes);
  const Image window = cut_window(scene, scene.photo, {500, 500}, user_shift());
  const Image canvas = warp_onto_canvas(scene, window, quads::cross_puzzle);
  scene.finish({canvas}, BlendMode::multiply);
  scene.store(canvas);
}

constexpr SizeTable two_pieces_sizes{{2400, 1920}, {1280, 1024}, {875, 700}, {438, 350}};

void two_pieces() {
  const Scene scene(two_pieces_sizes);
  // Both sides over 1920 on purpose, though this template is 2400 wide.
  const Size size{1580.0 / 2 * scene.size.width / 1920, 1055.0 / 2 * scene.size.height / 1920};
  // In the class of 1280 by 1024 the window is 526.67 by 281.33. Both pieces are warped from this
  // one window.
  const Image window = cut_window_size(scene.photo, size, following_shift(), positive("zoom"));
  const Image nothing = scene.new_canvas();
  // Blanks the warped canvas to black where `around` is white, so that the pieces can be joined by
  // difference.
  const auto piece = [&](const Quad& quad, Image around) {
    const Image canvas = warp_onto_canvas(scene, window, quad);
    host::blend_mask(canvas, nothing, around, canvas);
    return canvas;
  };
  const Image around_first = scene.load(numbered_mask(1));
  const Image around_second = scene.load(numbered_mask(2));
  const Image canvas = piece(quads::two_pieces[0], around_first);
  // Where one canvas is black, the difference is the other's colour, so each piece comes through
  // unchanged outside an overlap.
  host::blend(canvas, piece(quads::two_pieces[1], around_second), canvas, BlendMode::difference);

  // The same image under a new name: it is overwritten here, so both pieces must be done with the
  // black canvas by now.
  const Image on_one_piece = nothing;
  // Equal masks give black and opposite ones white: 255 in the first and 0 in the second give 255.
  // `alpha_step` takes the result as alpha and deletes it.
  host::blend(around_first, around_second, on_one_piece, BlendMode::difference);
  scene.mode_blend(canvas, BlendMode::multiply);
  scene.alpha_step({canvas, on_one_piece});
  scene.store(canvas);
}

constexpr Entry entries[] = {
    {"floating_underwater", "the subject with a coloured rim, adrift under water",
     each_frame<floating_underwater>, &wide_sizes},
    {"arcade_console", "the photo as pixel art on an arcade machine", each_frame<arcade_console>,
     &square_sizes},
    {"chalkboard", "the photo in chalk on a blackboard", each_frame<chalkboard>, &chalkboard_sizes},
    {"tvs_stack", "the photo on a pile of fifteen television sets", each_frame<tvs_stack>,
     &square_sizes},
    {"cross_puzzle", "the photo on jigsaw pieces laid in a cross", each_frame<cross_puzzle>,
     &square_sizes},
    {"two_pieces", "the photo on two loose jigsaw pieces", each_frame<two_pieces>,
     &two_pieces_sizes},
};

}  // namespace

Family warped_scenes_family() { return {"warped_scenes", entries}; }

}  // namespace quorle::scenes
