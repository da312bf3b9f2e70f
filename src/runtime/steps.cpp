/*
 * Builds the short image chains of the recipes from host primitives. The functions that return an
 * image make a new one and leave their input as it was; the others write into an image they are
 * given. `in_floats` brackets float work between two conversions, and `smooth` is `diffuse` inside
 * that bracket. Passes go through `repeat`, so each one reports an equal part of the enclosing
 * stage.
 */
#include "runtime/steps.h"

#include "host/arithmetic.h"
#include "host/convert.h"
#include "host/denoise.h"
#include "host/draw.h"
#include "host/sharpen.h"
#include "runtime/parameters.h"
#include "runtime/scopes.h"

namespace quorle {

Image flat_image(Size size, Colour colour) {
  const Image image = host::create_image(size);
  host::fill(image, colour);
  return image;
}

void colour_layer(Image image, Colour colour, BlendMode mode) {
  // The flat image is needed for the blend alone, and the scope releases it on return.
  const ImageScope temporaries;
  host::blend(flat_image(host::size_of(image), colour), image, image, mode);
}

Image fit_texture(Image texture, Size size, host::Repeat repeat) {
  const Image fitted = host::clone_image(texture);
  // Trimming needs a texture that is larger both ways. One of 800 by 600 for a size of 800 by 400
  // is tiled, because its width is only equal.
  if (size.width < host::get_w(texture) && size.height < host::get_h(texture)) {
    host::trim(texture, fitted, rect_of(size));
  } else {
    host::tile(texture, fitted, size, repeat);
  }
  return fitted;
}

Image scaled_copy(Image image, double factor) {
  const Image copy = host::clone_image(image);
  host::resize(copy, copy, host::size_of(image) * factor);
  return copy;
}

Image blurred_copy(Image image, double size) {
  const Image copy = host::clone_image(image);
  host::blur(copy, copy, size);
  return copy;
}

void desaturate(Image image) {
  host::convert_rgb_to_bw(image, image);
  host::convert_bw_to_rgb(image, image);
}

// The distance from 255 is the inverse for 8-bit samples: 200 becomes 55, and 255 becomes 0.
void invert(Image image) { host::absdiff(image, 255, image); }

void scale_saturation(Image image, double factor) {
  host::change_color_mode(image, image, host::ColourMode::to_hsv);
  host::multiply_f_channel(image, host::saturation_channel, factor, image);
  host::change_color_mode(image, image, host::ColourMode::from_hsv);
}

void in_floats(Image image, FloatRange range, const std::function<void()>& work) {
  // The way in multiplies by 1 / `scale` and the way out by `scale`, so the two cancel: with
  // `to_1`, 255 becomes 1 and then 255 again. With `to_255` both factors are 1.
  const double scale = range == FloatRange::to_1 ? 255 : 1;
  host::convert_to_float(image, image, 1 / scale);
  work();
  host::convert_to_char(image, image, scale);
}

void diffuse(Image image, int passes, host::Diffusion diffusion) {
  repeat(passes, [&] { host::anisotropic_smooth(image, image, diffusion); });
}

void smooth(Image image, int passes, host::Diffusion diffusion, FloatRange range) {
  // Without passes even the conversions are skipped.
  if (passes > 0) in_floats(image, range, [&] { diffuse(image, passes, diffusion); });
}

void bilateral_passes(Image image, int passes) {
  repeat(passes, [&] { host::cimg_blur_bilateral(image, image, 10, 7); });
}

void blur_along_curves(Image source, Image result, double amplitude) {
  if (amplitude <= 0) return;
  host::cimg_blur_anisotropic(source, result,
                              {.sharpness = 0.1,
                               .anisotropy = 1.0,
                               .alpha = 1.25,
                               .sigma = 10,
                               .amplitude = amplitude,
                               .spatial_step = 0.8,
                               .angular_step = 30.0,
                               .gauss_precision = 2.0,
                               .interpolation = 0,
                               .fast_approximation = true});
}

void deblur_step(Image image) {
  // `deblur_thick` is read only once `deblur_int` is known to be above 0.
  if (number("deblur_int") <= 0) return;
  host::deblur(image, image,
               {.amplitude = number("deblur_thick"), .iterations = count("deblur_int")});
}

}  // namespace quorle
