/*
 * Fits a picture under a frame and offers recipes that differ in the filter run before the
 * fitting. They go through frame_filtered, which copies the photo, loads the frame, filters the
 * copy and passes both to frame_internal. The result takes the frame's size, not the photo's.
 */
#include "compositions/frames.h"

#include "compositions/composition.h"
#include "compositions/families.h"
#include "filters/smoothing.h"
#include "host/hand_drawing.h"
#include "host/sharpen.h"

namespace quorle::compositions {

// Resizes and trims `picture` itself, so callers pass a copy. `result` may be that same image, as
// it is in both calls below.
void frame_internal(Image picture, Image frame, Image result) {
  const Size own = host::size_of(picture);
  const Size window = host::size_of(frame);
  // Differences decide, not ratios: where the picture then falls short, `trim` mirrors it.
  const bool match_widths = window.width - own.width > window.height - own.height;
  // A 400 x 300 picture in an 800 x 500 window grows by 400 and 200, so the widths are matched and
  // it becomes 800 x 600. A 1000 x 100 picture in a 1300 x 300 window becomes 1300 x 130, which is
  // 170 short in height.
  const Size fitted = match_widths ? Size{window.width, own.height * (window.width / own.width)}
                                   : Size{own.width * (window.height / own.height), window.height};
  const Size scaled = fitted * positive("zoom");
  host::resize(picture, picture, scaled);

  const Size spare{scaled.width - window.width, scaled.height - window.height};
  // With 100 spare pixels, offsetx 0 starts the cut at 50, -50 at 0 and 50 at 100; values beyond
  // those reach outside the picture.
  const Point origin{spare.width / 2 + spare.width / 100 * number("offsetx"),
                     spare.height / 2 + spare.height / 100 * number("offsety")};
  host::trim(picture, picture, rect_at(origin, window));
  host::alpha_blend(frame, picture, result);
}

Image framed_copy(Image picture) {
  const Image framed = host::clone_image(picture);
  // The copy is made before this scope opens because it is returned; the frame picture is needed
  // only inside it.
  const ImageScope temporaries;
  frame_internal(framed, host::load_image_alpha("res1"), framed);
  return framed;
}

namespace {

enum class FilterStage { load, work };

// The filter works at the photo's own size, before the fitting.
void frame_filtered(FilterStage stage, const std::function<void(Image)>& filter) {
  compose_photo([&](const Pass& pass) {
    const Image picture = host::clone_image(pass.photo);
    const Image frame = host::load_image_alpha("res1");
    // Just one of the two filter calls runs. The choice moves the filter to one side of start_work
    // and leaves the order of the image steps alone.
    if (stage == FilterStage::load) filter(picture);
    pass.start_work();
    if (stage == FilterStage::work) filter(picture);
    frame_internal(picture, frame, picture);
    return picture;
  });
}

void frame() {
  frame_filtered(FilterStage::load, [](Image) {});
}

void combo1084() {
  frame_filtered(FilterStage::load, [](Image picture) {
    host::sketch_bw(picture, picture, number("size"), number("amplitude"));
  });
}

void combo1189() {
  frame_filtered(FilterStage::load, [](Image picture) { host::togray(picture, picture); });
}

void combo1083() {
  frame_filtered(FilterStage::work, [](Image picture) {
    filters::newbilateral(picture, picture, number("intensity"), 2);
  });
}

void combo1539() {
  frame_filtered(FilterStage::work, [](Image picture) {
    host::shock_filter(picture, picture,
                       {.sigma = 1, .str_sigma = 2, .blend = number("intensity"), .iterations = 1});
  });
}

constexpr Entry entries[] = {
    {"frame", "the photo under a frame picture", frame},
    {"combo1084", "a pencil sketch in a frame", combo1084},
    {"combo1189", "a black-and-white print in a frame", combo1189},
    {"combo1083", "a smooth wash in a frame", combo1083},
    {"combo1539", "the photo with crisp, flowing edges, in a frame", combo1539},
};

}  // namespace

Family frames_family() { return {"frames", entries}; }

}  // namespace quorle::compositions
