// Several layers of one square window of the photo, joined through the template's masks.
#include "host/smooth.h"
#include "scenes/displacement.h"
#include "scenes/families.h"
#include "scenes/window.h"

namespace quorle::scenes {
namespace {

constexpr Size hd_window{1200, 1200};

// Prints 3, 2 and 1 are tinted and masked on top of each other, then the template is put back
// around them, and the fourth print is laid over the result.
void split_details() {
  const Scene scene(square_sizes);
  const Image window = staged_window(scene, hd_window);
  const Image canvas = scene.new_canvas();
  // White is the neutral start for multiplying. Once the masks are multiplied in, only places that
  // lie outside every one of them are still white.
  const Image outside_all = flat_image(scene.size, white);
  // From the back to the front.
  for (int number = 3; number >= 1; --number) {
    // Opened anew in each round, so the work images of one print do not pile up with those of the
    // next.
    const ImageScope temporaries;
    const Image layer =
        warp_onto_canvas(scene, window, quads::split_details[number - 1], no_widening);
    colour_layer(layer, colour(number - 1), BlendMode::multiply);
    const Image outside = scene.load(numbered_mask(number));
    host::blur(outside, outside, scene.across(3));
    // Black in the mask takes the new print, white keeps what is already there. Hence the order: a
    // later print covers an earlier one.
    host::blend_mask(layer, canvas, outside, canvas);
    host::blend(outside, outside_all, outside_all, BlendMode::multiply);
    // The front mask counts twice.
    if (number == 1) host::blend(outside, outside_all, outside_all, BlendMode::multiply);
  }
  // Counting the front mask twice changes only its soft edge, as black and white stay the same
  // when squared. A grey of 0.5 enters as 0.25, so less of the template shines through there.
  host::blend_mask(canvas, scene.picture, outside_all, canvas);

  const Stage part(0.10);
  // The fourth print has no part in `outside_all`, so it must come after the template is put back,
  // or the template would cover it. It gets no tint.
  auto_perspective(window, canvas, scene.resolution, quads::split_details[3], no_widening);
  part.next(0.10);
  scene.store(canvas);
}

void pieces() {
  const Scene scene(square_sizes);
  const Image window = staged_window(scene, hd_window);
  // The `from` rectangles are cut out of the window at this size, so 1350 and `quads::pieces` must
  // change together.
  host::resize(window, window, scene.scaled_square(1350));
  const Image canvas = scene.new_canvas();
  const Image laid_so_far = scene.new_canvas();
  const Image outside_all = flat_image(scene.size, white);
  int number = 0;
  for (const auto& [from, to] : quads::pieces) {
    // Blocks gather in `laid_so_far` uncut, while `canvas` takes only what each mask lets through.
    // Where a mask reaches past its own block, an earlier block can show.
    host::copyTo(window, laid_so_far, scene.scaled(from), scene.scaled(to));
    // Quads and masks pair up by position: the first quad goes with mask 1, so reordering one
    // means renumbering the other.
    const Image outside = scene.load(numbered_mask(++number));
    host::blend_mask(laid_so_far, canvas, outside, canvas);
    host::blend(outside, outside_all, outside_all, BlendMode::multiply);
  }
  // Keeps a coloured copy before the canvas is reduced to a grey relief.
  const Image lit = host::clone_image(canvas);
  scene.mode_blend(lit, BlendMode::hardlight);

  const Stage part(0.20);
  host::convert_rgb_to_bw(canvas, canvas);
  smooth(canvas, count("iter"), broad_diffusion, FloatRange::to_1);
  host::convert_bw_to_rgb(canvas, canvas);
  part.next(0.10);
  // Grain merge adds the two and takes away mid-grey, so a relief value of 128 leaves the lit
  // photo unchanged and 148 lifts it by 20.
  host::blend(canvas, lit, canvas, BlendMode::grain_merge);
  host::blend_mask(canvas, scene.picture, outside_all, canvas);
  part.next(0.10);
  scene.store(canvas);
}

void circular_geometry() {
  const Scene scene(square_sizes);
  const Image backdrop = staged_window(scene, hd_window);
  const Image canvas = warp_onto_canvas(scene, backdrop, quads::circular_geometry, no_widening);
  // Only now may the window be resized in place, since the warp above reads it at its first size.
  host::resize(backdrop, backdrop, scene.size);

  scene.stage.next(0.10);
  scene.mode_blend(backdrop, BlendMode::hardlight);
  // Taken while the canvas holds nothing but the warped photo. After the multiply below, the
  // template's dark parts would count as well.
  const Image on_quads = thresholded_canvas(canvas);
  host::blur(on_quads, on_quads, scene.across(5));
  // Matters at the blurred edges of the facets. Where the mask is 0.5, the final mix is a quarter
  // backdrop, a quarter template and half facet, so a little of the plain template shows along the
  // seams.
  host::blend_mask(backdrop, scene.picture, on_quads, backdrop);
  scene.mode_blend(canvas, BlendMode::multiply);
  host::blend_mask(backdrop, canvas, on_quads, canvas);
  host::blend_mask(canvas, flat_image(scene.size, colour(0)), scene.load(template_mask_asset),
                   canvas);
  // Addition leaves the picture alone where this image is black and lightens it elsewhere.
  host::blend(scene.load(numbered_mask(2)), canvas, canvas, BlendMode::addition);
  scene.stage.next(0.10);
  scene.store(canvas);
}

void geometric() {
  const Scene scene(square_sizes);
  const Image canvas = staged_window(scene, hd_window);
  host::resize(canvas, canvas, scene.size);

  scene.stage.next(0.10);
  // The map comes from the untouched template, and there is no alpha to move along. An `intensity`
  // of 4 shifts by up to 20 pixels at the largest class.
  displace({canvas}, displacement_map(scene, fine_map_blur), scene.across(number("intensity")) * 5);
  scene.stacked_blend(canvas, {BlendMode::overlay, BlendMode::overlay});
  host::blend(scene.load(numbered_mask(2)), canvas, canvas, BlendMode::overlay);

  // Used as a picture and not as a mask: it is tinted, then shown where the template mask is
  // white.
  const Image paint = scene.load(numbered_mask(3));
  colour_layer(paint, colour(0), BlendMode::grain_merge);
  host::blend_mask(canvas, paint, scene.load(template_mask_asset), canvas);
  scene.stage.next(0.10);
  scene.store(canvas);
}

constexpr Entry entries[] = {
    {"split_details", "four prints of the photo in a row, three of them tinted",
     each_frame<split_details>, &square_sizes},
    {"pieces", "the photo cut into seven pieces that drift apart", each_frame<pieces>,
     &square_sizes},
    {"circular_geometry", "the photo on the facets of a globe", each_frame<circular_geometry>,
     &square_sizes},
    {"geometric", "the photo refracted by a pattern of facets", each_frame<geometric>,
     &square_sizes},
};

}  // namespace

Family layered_scenes_family() { return {"layered_scenes", entries}; }

}  // namespace quorle::scenes
