/*
 * Turns a photo into ink strokes: a blur and an extreme sharpening, repeated, drive the shading to
 * black or white. Images are handles that the helpers change in place, so the order of calls is
 * the path of the data. A recipe loads a working copy beside the photo, reduces it to brightness,
 * runs stroke passes in floats, stretches the range into bytes and ends in three channels for
 * tinting and blending. Most recipes work at twice the size and take the size to return to from
 * the photo. The last functions are shared: the scenes run the same steps inside their own stage.
 */
#include "filters/line_sketch.h"

#include <algorithm>

#include "filters/families.h"
#include "host/radial_blur.h"
#include "host/sharpen.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

// So strong that the least curvature of the shading ends in black or white.
constexpr double ink_amplitude = 8000;

// The strokes are drawn at twice the size, which makes them fine and their edges smooth.
void enlarge_to_brightness(Image image) {
  // Enlarging comes first, so the brightness is taken from interpolated colours and later steps
  // have one channel to work on.
  host::resize(image, image, host::size_of(image) * 2);
  host::euclidean_norm(image, image);
}

// The same picture from an image in floats, whose doubled colours would be too large to hold whole.
void enlarge_to_brightness_in_bands(Image image) {
  // Bands overlap by the reach of the resize, so rows at a seam are interpolated from their true
  // neighbours. For top = 256 the band covers rows 254 to 513; doubled, its first 4 rows are
  // overlap, so copying starts at row 4 of the band and lands at row 512 of the whole.
  constexpr int band_rows = 256;
  constexpr double resize_reach = 2;
  const Size size = host::size_of(image);
  const ImageScope temporaries;
  // A strip one row high goes through the same norm as the bands and so gets their pixel format;
  // tiling then grows it to the full doubled size.
  const Image brightness = host::create_image({2 * size.width, 1});
  host::euclidean_norm(brightness, brightness);
  host::tile(brightness, brightness, size * 2, host::Repeat::plain);
  const Image band = host::clone_image(image);
  for (int top = 0; top < size.height; top += band_rows) {
    const double first = std::max(top - resize_reach, 0.0);
    const double end = std::min(top + band_rows + resize_reach, size.height);
    host::trim(image, band, {0, first, size.width, end - first});
    enlarge_to_brightness(band);
    host::copyTo(band, brightness, {0, 2 * (top - first), 2 * size.width, 2 * band_rows},
                 {0, 2.0 * top});
  }
  // Trimming to the full doubled rectangle moves the finished picture into the caller's image,
  // which until here still held the colours at the old size.
  host::trim(brightness, image, rect_of(size * 2));
}

void stroke_pass(Image image, double blur_size = 2) {
  // The blur sets how broad the strokes become: a larger size removes finer shading before the
  // sharpening exaggerates what is left. The two limits bring the overshoot back to 0 to 255, so
  // the next pass starts from an ordinary range instead of values thousands wide.
  host::blur(image, image, blur_size);
  host::sharpen(image, ink_amplitude);
  host::max_f(image, image, 0);
  host::min_f(image, image, 255);
}

void stretch_to_bytes(Image image) {
  host::convert_to_char(image, image, 1);
  host::normalize_char(image, image);
}

void stretch(Image image) {
  // The range is stretched in bytes, and the picture then returns to floats at the same scale,
  // because a following stroke pass needs room below 0 and above 255 before it clamps.
  stretch_to_bytes(image);
  host::convert_to_float(image, image, 1);
}

void stretched_stroke_passes(Image image) {
  repeat(count("strokes"), [&] {
    stroke_pass(image);
    stretch(image);
  });
}

void shrink_and_smooth(Image image, Size size, int passes) {
  // Shrinking averages neighbouring pixels of the large drawing into greys along the strokes; the
  // diffusion then evens them out before a cut makes them hard again.
  host::resize(image, image, size);
  diffuse(image, passes);
}

// From floats to black and white, in three channels.
void cut_at(Image image, double level) {
  host::convert_to_char(image, image, 1);
  host::threshold(image, image, host::Threshold::binary, level);
  // The floor follows the brightest value left by the cut: with a maximum of 255, black is lifted
  // to 153. The normalisation after it spreads the two levels apart again.
  host::max_f(image, image, 0.6 * host::gmax(image));
  host::normalize_char(image, image);
  host::convert_bw_to_rgb(image, image);
}

void finish_sketch(Image photo, Image sketch) {
  // The cut must come first: it supplies the three channels that the tint and the photo's colours
  // need.
  cut_at(sketch, number("detail"));
  tint_lines(sketch);
  compose_with_photo(photo, sketch);
}

void hard_sketch() {
  run_frame([] {
    const Stage stage(0.10);
    const auto [sketch, photo] = load_asset(photo_asset);
    enlarge_to_brightness(sketch);
    stage.next(0.20);
    // The lambda's copy of the handle still names the same picture, so the passes build on one
    // another. They run without a stretch in between, unlike in stretched_stroke_passes.
    repeat(count("strokes"), [image = sketch] { stroke_pass(image); });
    stretch(sketch);
    stage.next(0.60);
    {
      const Stage part(0.80);
      shrink_and_smooth(sketch, host::size_of(photo), count("iter"));
      part.next(0.20);
      finish_sketch(photo, sketch);
    }
    stage.next(0.10);
    save_asset(photo, sketch);
  });
}

void tint_lines_from_photo(Image photo, Image sketch) {
  // Black as colour 0 switches the tint off here as well, although the colour itself comes from
  // the photo. A quarter of the mean keeps the lines dark: a mean red of 120 adds 30.
  if (colour(0) == black) return;
  const Colour dark_mean{.red = host::meanr(photo) / 4,
                         .green = host::meang(photo) / 4,
                         .blue = host::meanb(photo) / 4};
  colour_layer(sketch, dark_mean, BlendMode::addition);
}

void hard_sketch_2() {
  run_frame([] {
    const Stage stage(0.10);
    const auto [sketch, photo] = load_asset(photo_asset);
    stage.next(0.20);
    enlarge_to_brightness(sketch);
    // The number of passes is fixed at two and the blur is wider than the default, so `strokes`
    // has no effect on this recipe.
    repeat(2, [image = sketch] { stroke_pass(image, 3); });
    stretch(sketch);
    stage.next(0.60);
    host::resize(sketch, sketch, host::size_of(photo));
    empty_stage(0.80);
    {
      const Stage part(0.20);
      cut_at(sketch, 180);
      if (flag("autobg")) {
        tint_lines_from_photo(photo, sketch);
      } else {
        tint_lines(sketch);
      }
      // Darken keeps the lower value in each channel, so white paper gives way to the photo while
      // dark lines stay on top.
      host::blend(photo, sketch, sketch, BlendMode::darken);
      host::deblur(sketch, sketch,
                   {.amplitude = number("deblur_int"), .iterations = 20, .regularisation = 0.2});
      smooth(sketch, 1);
    }
    stage.next(0.10);
    save_asset(photo, sketch);
  });
}

void radial_sketch() {
  run_frame([] {
    const Stage stage(0.10);
    const auto [sketch, photo] = load_asset(photo_asset);
    stage.next(0.10);
    host::radial_blur(sketch, sketch, {.amount = 0.05, .iterations = 70, .offx = 1, .offy = 1});
    // The sharpening happens in floats and is not clamped here; the first stroke pass does that,
    // after the enlargement.
    host::sharpen(sketch, ink_amplitude);
    enlarge_to_brightness_in_bands(sketch);
    stretched_stroke_passes(sketch);
    stage.next(0.60);
    const Stage part(0.90);
    shrink_and_smooth(sketch, host::size_of(photo), count("iter"));
    finish_sketch(photo, sketch);
    part.next(0.10);
    save_asset(photo, sketch);
  });
}

void stencil() {
  run_frame([] {
    const Stage stage(0.10);
    const auto [sketch, photo] = load_asset(photo_asset);
    stage.next(0.80);
    const Stage part(0.90);
    // The brightness is taken at the photo's own size, so the same blur covers twice as much of
    // the picture as in the enlarged recipes, and no resize is needed at the end.
    host::euclidean_norm(sketch, sketch);
    repeat(count("strokes"), [image = sketch] { stroke_pass(image); });
    stretch_to_bytes(sketch);
    host::convert_bw_to_rgb(sketch, sketch);
    tint_lines(sketch);
    compose_with_photo(photo, sketch);
    part.next(0.10);
    save_asset(photo, sketch);
  });
}

constexpr Entry entries[] = {
    {"hard_sketch", "flowing ink strokes in pure black and white", hard_sketch},
    {"hard_sketch_2", "bold ink strokes over the photo's colours", hard_sketch_2},
    {"radial_sketch", "strokes that burst from the centre", radial_sketch},
    {"stencil", "broad, rounded shapes, as if cut from a stencil", stencil},
};

}  // namespace

void scene_sketch(Image image) {
  // The size has to be read before the enlargement, which changes the image itself; afterwards the
  // original size could not be asked for.
  const Size size = host::size_of(image);
  const Stage stage(0.5);
  enlarge_to_brightness(image);
  stretched_stroke_passes(image);
  stage.next(0.5);
  shrink_and_smooth(image, size, count("iter"));
  cut_at(image, number("detail"));
}

void tint_lines(Image sketch) {
  // Addition lifts the black lines to the colour, while white is already at its limit and stays
  // white.
  if (colour(0) != black) colour_layer(sketch, colour(0), BlendMode::addition);
}

void compose_with_photo(Image photo, Image sketch) {
  if (flag("comp_orig_img")) host::blend(photo, sketch, sketch, blend_mode("mode"));
}

Family line_sketch_family() { return {"line_sketch", entries}; }

}  // namespace quorle::filters
