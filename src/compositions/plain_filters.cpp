// Short recipes around one renderer or tint, and the entry that resizes and crops a file.
#include "compositions/composition.h"
#include "compositions/families.h"
#include "filters/smoothing.h"
#include "host/glow.h"
#include "host/palette.h"
#include "host/pixelation.h"

namespace quorle::compositions {
namespace {

void glow() {
  filter_photo([](Image photo, Image result) {
    const Image blurred = host::clone_image(photo);
    // The blur reads `result` before anything here has written to it, so the recipe depends on
    // receiving it with the picture already inside.
    host::blur(result, blurred, number("intensity"));
    host::blend_edges(result, blurred, result, number("smoothness"));
  });
}

// Lays the tinted grey photo over `result`, by a weight from 0 to 1 for each pixel.
void tint_by_weight(Image grey_photo, Colour tint, Image weight, Image result) {
  const ImageScope temporaries;
  const Image layer = host::clone_image(grey_photo);
  colour_layer(layer, tint, BlendMode::overlay);
  host::convert_rgb_to_rgba(layer, layer);
  // The scale of 1 keeps the range of the values and only makes them float, so that the alpha can
  // take fractions: 255 times a weight of 0.25 is 63.75.
  host::convert_to_float(layer, layer, 1);
  host::multiply_channel_float(layer, host::alpha_channel, weight, layer);
  host::alpha_blend(layer, result, result);
}

// Each pixel's lightness is the weight of colour 0, and what is missing to 1 is the weight of
// colour 1. A grey of 51 is 0.2, so it takes colour 1 at 0.8 and then colour 0 at 0.2 over that.
void split_tones() {
  filter_photo([](Image photo, Image result) {
    const Image lightness = host::clone_image(photo);
    host::convert_rgb_to_bw(photo, lightness);
    host::convert_bw_to_rgb(lightness, result);
    // Both tints start from this plain grey. `result` cannot serve for that, since the first tint
    // changes it.
    const Image grey_photo = host::clone_image(result);
    host::convert_to_float(lightness, lightness, 1.0 / 255);
    const Image darkness = host::clone_image(lightness);
    // The lightness does not exceed 1, so the absolute difference is 1 minus the lightness.
    host::absdiff(lightness, 1.0, darkness);
    tint_by_weight(grey_photo, colour(1), darkness, result);
    // The weights have been used, so they go before the second tint makes its own layer.
    host::del_image(darkness);
    tint_by_weight(grey_photo, colour(0), lightness, result);
  });
}

// `size` is a slider: the larger it is, the fewer the tiles.
double tiles_below(double limit) { return limit - number_below("size", limit); }

void gradient_tiles() {
  filter_subject([](Image photo, Image result) {
    host::blur(photo, result, number("blur_intensity"));
    // A `size` of 20 gives 101 - 20 = 81. The value stays above 0 only while `size` is below 101,
    // hence the limit in reading it.
    host::direction_difference(result, result, tiles_below(101));
  });
}

void pixelate_texture() {
  filter_subject([](Image photo, Image result) {
    const Image texture = host::load_image("bg");
    const Image pattern = host::load_image_bw("bgm");
    const double zoom = positive("zoom");
    if (zoom != 1) {
      // Both pictures take the pattern's zoomed size: with a 200 x 100 pattern and a zoom of 1.5,
      // the texture also becomes 300 x 150, whatever it was. At zoom 1 each keeps its own size.
      const Size zoomed = host::size_of(pattern) * zoom;
      host::resize(texture, texture, zoomed);
      host::resize(pattern, pattern, zoomed);
    }
    // `result` arrives as a copy of the photo, which would show wherever fill_mask leaves pixels
    // alone.
    host::fill(result, colour(0));
    host::fill_mask(photo, result, pattern,
                    {.close_gaps = number("inpaint_mask") > 0,
                     .zoom = zoom,
                     .vertices = count("vertices"),
                     .dilation = number("dilate"),
                     .blur = number_or("blur_internal", 0)});
    if (flag("blend_bg")) {
      const Image canvas = fit_texture(texture, host::size_of(photo), host::Repeat::plain);
      host::blend(canvas, result, result, blend_mode("mode"));
    }
  });
}

void colormap() {
  run_frame([] {
    const Stage stage(0.10);
    const auto [result, photo] = load_asset(photo_asset);
    stage.next(0.60);
    host::colorMap(photo, result, text("colormap_str"));
    // This stage is entered even without the boost, so the shares still add up to 1.
    stage.next(0.20);
    if (flag("boost_details")) {
      const auto boost = [](Image source, Image boosted) {
        filters::_details(source, boosted, number("sigma_s"), number("sigma_r"));
      };
      // The source is a copy, so that the boost does not read pixels it has already written to
      // `result`.
      whole_or_tiled(boost, host::clone_image(result), result);
    }
    stage.next(0.10);
    save_asset(photo, result);
  });
}

void pixelate() {
  filter_photo([](Image photo, Image result) {
    // The tolerance is read only when this is on, so a recipe without patches need not set
    // `patchwork_thresh`.
    const bool patchwork = number("patchwork") > 0;
    host::pixelate_prim(
        photo, result,
        {.blocks = tiles_below(150),
         .horizontal_thickness = number("thicknessh"),
         .vertical_thickness = number("thicknessv"),
         .brightness = number("brightness"),
         .grid = number("bevel_or_grid") > 0,
         .colour = colour(0),
         .lighting = is("direction_enum", "TopBottom") ? host::BevelLight::top_to_bottom
                                                       : host::BevelLight::left_to_right,
         .patchwork = patchwork,
         .patch_tolerance = patchwork ? number("patchwork_thresh") : 0});
  });
}

// Works on one picture outside run_frame, without stages, a mask step or the video size rule.
void resizeAndTrimFile() {
  const Image image = host::load_image("input");
  const Size resized{positive("width_resize"), positive("height_resize")};
  const Size cropped{positive("width_crop"), positive("height_crop")};
  host::resize(image, image, resized);
  // The crop is measured on the resized picture: after resizing to 800 x 600, a 400 x 300 crop at
  // 200, 150 takes the middle. When both sizes are equal there is no cut, and `x` and `y` are not
  // read.
  if (cropped != resized) host::trim(image, image, rect_at({number("x"), number("y")}, cropped));
  host::save_image(image, "output");
}

constexpr Entry entries[] = {
    {"glow", "a soft glow that leaves the edges sharp", glow},
    {"split_tones", "grey, with one tint in the shadows and another in the highlights",
     split_tones},
    {"gradient_tiles", "square facets, each a ramp of colour", gradient_tiles},
    {"pixelate_texture", "pours the photo's colours into the cells of a pattern", pixelate_texture},
    {"colormap", "false colours from a named colour map", colormap},
    {"pixelate", "blocks with bevels or grid lines, optionally merged into patches", pixelate},
    {"resizeAndTrimFile", "resizes a picture and crops it", resizeAndTrimFile},
};

}  // namespace

Family plain_filters_family() { return {"plain_filters", entries}; }

}  // namespace quorle::compositions
