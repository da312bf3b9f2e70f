// A window of the photo, sketched, on a page or a screen.
#include "filters/line_sketch.h"
#include "scenes/families.h"
#include "scenes/window.h"

namespace quorle::scenes {
namespace {

void sketch_into(const SizeTable& sizes, Size hd_window, const Quad& hd_quad) {
  const Scene scene(sizes);
  scene.stage.next(0.10);
  const Image sketch = cut_window(scene, scene.photo, hd_window);
  scene.stage.next(0.80);
  // Sketched while still flat, so the lines take on the perspective of the page or screen in the
  // warp below.
  filters::scene_sketch(sketch);

  scene.stage.next(0.10);
  // A clone, because the mask step needs the untouched picture to put back what stands in front.
  const Image canvas = host::clone_image(scene.picture);
  auto_perspective(sketch, canvas, scene.resolution, hd_quad, no_widening);
  scene.template_mask_step(canvas);
  // Black stands for no tint. Coming after the mask step, the overlay colours the template as well
  // as the sketch.
  if (colour(0) != black) colour_layer(canvas, colour(0), BlendMode::overlay);
  scene.stage.next(0.10);
  scene.store(canvas);
}

constexpr SizeTable computer_sizes{{2197, 1920}, {1172, 1024}, {801, 700}, {400, 350}};

void sketch_page() { sketch_into(square_sizes, {1200, 1200}, quads::sketch_page); }
void sketch_phone() { sketch_into(square_sizes, {497, 782}, quads::sketch_phone); }
void sketch_computer() { sketch_into(computer_sizes, {968, 584}, quads::sketch_computer); }

// Each entry names the size table that its pass gives to `Scene`; change the two together.
constexpr Entry entries[] = {
    {"sketch_page", "a sketch of the photo on a notebook's page", each_frame<sketch_page>,
     &square_sizes},
    {"sketch_phone", "a sketch of the photo on a phone's screen", each_frame<sketch_phone>,
     &square_sizes},
    {"sketch_computer", "a sketch of the photo on a computer's screen", each_frame<sketch_computer>,
     &computer_sizes},
};

}  // namespace

Family sketch_window_scenes_family() { return {"sketch_window_scenes", entries}; }

}  // namespace quorle::scenes
