// What happens to a photo, or to a video frame, before the application's network sees it.
#include <cmath>

#include "host/denoise.h"
#include "host/tone.h"
#include "host/video.h"
#include "pipeline/families.h"
#include "pipeline/mixing.h"

namespace quorle::pipeline {
namespace {

// The sides of the square input are whole multiples of this many pixels.
constexpr double square_unit = 1024;

// The texture is fitted to the image's own size before it is laid over it. `brush_alpha` is passed
// on as its complement, so 0.3 reaches the blend as 0.7. The scope releases the loaded texture on
// return.
void mix_in_brush_texture(Image image) {
  const ImageScope temporaries;
  const Image texture = fit_texture(host::load_image("overlay"), host::size_of(image));
  lay_translucent(image, 1 - number("brush_alpha"), texture, image);
}

// An absent or non-positive intensity leaves the image alone. The same parameter also gives the
// number of smoothing passes, rounded down: at 0.5 there are no passes, yet the bilateral blur and
// the median still run.
void pre_smooth(Image image) {
  const double intensity = number_or("pre_bilateral_intensity", 0);
  if (intensity <= 0) return;
  const int passes = count("pre_bilateral_intensity");
  const Stage stage(0.1 * intensity);
  host::cimg_blur_bilateral(image, image, 5, 10);
  smooth(image, passes);
  host::median(image, image, 3);
}

// The image in the top-left corner of a square, mirrored into the rest.
Image extended_to_square(Image image) {
  const Size size = host::size_of(image);
  const double side = std::ceil(size.longer() / square_unit) * square_unit;
  const Image square = host::create_image({side, side});
  // The image stays in the top-left corner, and only the bottom and right are filled. A 1500 x
  // 1200 image gets a 2048 square, with 848 mirrored rows below and 548 mirrored columns to the
  // right.
  host::copyMakeBorder(image, square, rect_of(size), rect_of({side, side}),
                       {.bottom = side - size.height, .right = side - size.width},
                       host::Border::reflect);
  return square;
}

void quorle_pre_proc() {
  run_frame([] {
    const auto [image, photo] = load_asset(photo_asset);
    host::equalize(image, image);
    if (has("brush_alpha")) mix_in_brush_texture(image);
    pre_smooth(image);
    if (!has("nnNeedsSquareInput")) return save_asset(photo, image);

    // The network needs the square in a video too, so the video size rule does not apply.
    mask_step(photo, image);
    // The mask step has to come before the squaring: it scales photo and mask to cover its output,
    // so on a square they would no longer line up with the picture.
    host::save_image(extended_to_square(image), result_asset);
  });
}

void quorle_prevideo() {
  const Image previous_stylised = host::load_image("postframe_previous");
  const Image frame = host::load_image("currframe");
  const Image previous_grey = host::load_image_bw("preframe_previous");
  check_asset_size("postframe_previous", previous_stylised, host::size_of(frame));
  check_asset_size("preframe_previous", previous_grey, host::size_of(frame));

  // The flow compares grey frames, but the result is written into `frame`, which must keep its
  // colours; hence the clone.
  const Image grey_frame = host::clone_image(frame);
  host::convert_rgb_to_bw(grey_frame, grey_frame);
  if (!has("flicker_reduction")) set_number("flicker_reduction", 0.05);
  host::apply_flow(previous_grey, grey_frame, previous_stylised, frame,
                   number("flicker_reduction"));
  host::save_image(frame, result_asset);
}

constexpr Entry entries[] = {
    {"quorle_pre_proc",
     "the network's input: equalised, and brushed, smoothed or squared on request",
     quorle_pre_proc},
    {"quorle_prevideo", "a video frame steadied by the previous stylised one, against flicker",
     quorle_prevideo},
};

}  // namespace

Family preparation_family() { return {"preparation", entries}; }

}  // namespace quorle::pipeline
