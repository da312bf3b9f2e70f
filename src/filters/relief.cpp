// The photo as a surface that catches the light, or seen through one that bends it.
#include "host/relief.h"

#include "filters/families.h"
#include "filters/smoothing.h"
#include "host/palette.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

void displace(Image photo, Image map, Image result) {
  // The horizontal strength is looked up in a statement of its own because C++ does not fix the
  // order in which arguments are evaluated.
  const double horizontal = number("sX");
  host::displacement(photo, map, result, horizontal, number("sY"));
}

void light_relief() {
  filter_photo([](Image photo, Image result) {
    host::light_relief(photo, result,
                       {.ambient_light = number("ambient_light"),
                        .specular_lightness = number("specular_lightness"),
                        .specular_size = number("specular_size"),
                        .light_smoothness = number("light_smoothness"),
                        .darkness = number("darkness"),
                        .x = number("xl"),
                        .y = number("yl"),
                        .z = number("zl")});
  });
}

void emboss() {
  filter_photo([](Image photo, Image result) {
    host::emboss(photo, result, number("amplitude"));
    // The grey version is made from the finished relief, so the embossing itself still works on
    // the colours.
    if (flag("bw")) host::togray(result, result);
  });
}

void topographic() {
  filter_photo([](Image photo, Image result) {
    const Image lines = host::clone_image(photo);
    // Smoothing before the reduction to 64 colours keeps noise from breaking the flat areas into
    // specks, each of which would get its own level line.
    newbilateral(result, result, 20, 2);
    host::quantize(result, result, 64);
    host::topographic(result, lines, number("edges"));
    host::convert_to_char(lines, lines, 1);
    host::convert_bw_to_rgb(lines, lines);
    // White ground leaves the flat colours as they are, and dark lines darken them.
    host::blend(lines, result, result, BlendMode::multiply);
  });
}

void screen() {
  filter_photo([](Image photo, Image result) {
    const Image texture = host::load_image("res1");
    // The texture is repeated to the photo's size before it serves as a map, so the pattern keeps
    // its scale on large photos.
    displace(photo, fit_texture(texture, host::size_of(photo), host::Repeat::plain), result);
  });
}

void displacement() {
  filter_photo([](Image photo, Image result) {
    const Image map = load_asset("res1").copy;
    // The map must match the photo pixel for pixel, both for the displacement and for the overlay
    // further down.
    host::resize(map, map, host::size_of(photo));
    // The added 1 keeps the blur size at 1 when `blur_smooth` is 0. The softened copy bends the
    // photo gently, while the sharp map is kept for drawing its folds.
    const Image softened = blurred_copy(map, number("blur_smooth") + 1);
    displace(photo, softened, result);
    host::del_image(softened);
    // Without the composition the displaced photo is already the finished result.
    if (!flag("compose_with_map")) return;

    // The overlay below writes into the result, so the plain displaced photo is set aside first,
    // to be laid over the folds in `mode` afterwards.
    const Image displaced = host::clone_image(result);
    host::blend(result, map, result, BlendMode::overlay);
    // A contrast of 1 leaves the spread of tones alone, so `luminosity` shifts the brightness and
    // nothing else.
    host::brightness_contrast(displaced, 1, number("luminosity"));
    host::blend(displaced, result, result, blend_mode("mode"));
  });
}

constexpr Entry entries[] = {
    {"light_relief", "the photo as a glossy relief under a lamp", light_relief},
    {"emboss", "raises the light parts and sinks the dark ones", emboss},
    {"topographic", "flat colours under the level lines of a map", topographic},
    {"screen", "the photo behind patterned glass", screen},
    {"displacement", "drapes the photo over the folds of a map", displacement},
};

}  // namespace

Family relief_family() { return {"relief", entries}; }

}  // namespace quorle::filters
