/*
 * Changes the look of a photo in place, from two flat colours to a border around the subject.
 * Strengths and colours are mostly read from the settings at the moment of the call. Results go
 * back into the image or layer handed in, so a caller who still needs the earlier state must clone
 * it first.
 */
#include "scenes/looks.h"

#include "filters/smoothing.h"
#include "host/morphology.h"
#include "host/sharpen.h"

namespace quorle::scenes {

void two_tone_stencil(Image photo, Colour dark, Colour light) {
  const ImageScope temporaries;
  host::threshold(photo, photo, host::Threshold::binary, number("intensity"));
  const Image table = host::create_image(host::lut_size);
  // The threshold leaves only 0 and 255, so the first range catches the dark pixels and the second
  // the light ones.
  host::fill_lut(table, dark, 0, 1);
  host::fill_lut(table, light, 2, 255);
  host::convert_bw_to_rgb(photo, photo);
  host::apply_lut(photo, photo, table);
}

void normalise_for_painting(Image photo) {
  if (host::offers(host::Optional::normalize_local_painting)) {
    host::normalize_local_painting(photo, photo, {11, 6, 5, 20});
  } else {
    host::normalize_local(photo, photo, {60, 10, 5, 20});
  }
}

void wash_photo(Image photo) {
  filters::newbilateral(photo, photo, number("intensity"), has("iter") ? count("iter") : 2);
}

void adjust_tone(Image photo) {
  host::brightness_contrast(photo, number("contrast"), number("brightness"));
}

void tint_unless_any_channel_is(double off_level, Image canvas, BlendMode mode) {
  if (equals("b0", off_level) || equals("g0", off_level) || equals("r0", off_level)) return;
  colour_layer(canvas, colour(0), mode);
}

Image draw_border_band(const Layer& layer) {
  const Image outside = layer.alpha.value();
  // Inverts the layer's own alpha in place, so the caller cannot use it as an alpha afterwards.
  invert(outside);
  const Image beyond_band = host::clone_image(outside);
  // Shrinks the white outside, which opens a gap of `border_size` around the subject: the band.
  host::erosion(beyond_band, beyond_band, host::Element::circle, number("border_size"));

  // Opened after `beyond_band` is made, so that the returned mask outlives the scope.
  const ImageScope temporaries;
  const Size size = host::size_of(layer.canvas);
  const Image band = flat_image(size, colour(0));
  host::blend_mask(band, host::create_image(size), beyond_band, band);
  host::blend_mask(layer.canvas, band, outside, layer.canvas);
  host::del_image(outside);
  return beyond_band;
}

}  // namespace quorle::scenes
