// Parts of the photo kept sharp while the rest blurs or spreads.
#include "filters/families.h"
#include "host/edges.h"
#include "host/radial_blur.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

// Builds a mask with a white band through the middle and shows the sharp photo where it is white.
// With `width` at 0.3 and `horizontal` set, a photo of 1000 by 600 gets a band of 1000 by 180 that
// starts 210 from the top.
void tilt_shift() {
  filter_photo([](Image photo, Image result) {
    const Size size = host::size_of(photo);
    const double share = number("width");
    const Size band = flag("horizontal") ? Size{size.width, share * size.height}
                                         : Size{share * size.width, size.height};
    const Image mask = host::create_image(size);
    host::draw_rect(mask,
                    rect_at({(size.width - band.width) / 2, (size.height - band.height) / 2}, band),
                    white);
    // Softens the band's edges, so the sharp part passes gradually into the blurred one.
    host::blur(mask, mask, number("blur_intensity_mask"));
    host::blend_mask(blurred_copy(photo, number("blur_intensity")), photo, mask, result);
  });
}

// Pairs the values of `shape` with sprite names. The names do not all follow the value: `Rhombus`
// loads `sprite_rombo`.
constexpr auto shape_sprites = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"Circle", "sprite_circle"},
    {"Heart", "sprite_heart"},
    {"Triangle", "sprite_triangle"},
    {"Star", "sprite_star"},
    {"Square", "sprite_square"},
    {"Rhombus", "sprite_rombo"},
});

void blurred_shape() {
  filter_photo([](Image photo, Image result) {
    const Image sprite = host::load_image_bw(choice<std::string_view>("shape", shape_sprites));
    // Blurs `result` in place, which relies on it arriving with the photo in it. `photo` stays
    // sharp for the blend at the end.
    host::blur(result, result, number("bg_blur_intensity"));

    const Size size = host::size_of(result);
    // The offsets below are shares of the space the sprite leaves free: 0 is the left or top edge,
    // 0.5 the middle. On 1000 by 600 with a zoom of 0.5 the side is 300, and an `offsetx` of 0.5
    // puts it at 350. At a zoom of 1 no space is left along the shorter side, so that offset does
    // nothing.
    const double side = size.shorter() * positive("zoom");
    host::resize(sprite, sprite, {side, side});
    // The sprite was loaded with one channel and needs the mask's three before it is copied in.
    host::convert_bw_to_rgb(sprite, sprite);
    const Image mask = host::create_image(size);
    host::copyTo(
        sprite, mask, rect_of({side, side}),
        {(size.width - side) * number("offsetx"), (size.height - side) * number("offsety")});
    host::blur(mask, mask, number("edge_blur_intensity"));

    // The mask shows the second image where it is white, so swapping the first two arguments moves
    // the sharpness from the shape to its surroundings.
    if (flag("invert")) {
      host::blend_mask(photo, result, mask, result);
    } else {
      host::blend_mask(result, photo, mask, result);
    }
  });
}

void radial_blur() {
  filter_photo([](Image photo, Image result) {
    host::radial_blur(photo, result,
                      {number("blur"), number("iterations"), number("offx"), number("offy")});
    host::convert_to_char(result, result, 1);
  });
}

host::Element erosion_shape() { return choice<host::Element>("erosion_shape", element_names); }

// Erosion takes the darkest sample under the element and so spreads the dark parts; dilation takes
// the lightest. Any choice other than `Erode` dilates.
void erode_dilate() {
  filter_photo([](Image photo, Image result) {
    const host::Element element = erosion_shape();
    const auto spread = is("erode_or_dilate", "Erode") ? host::erosion : host::dilation;
    spread(photo, result, element, number("erosion_size"));
  });
}

// Erosion first turns the photo into dabs of the chosen shape, so that the gradient then finds the
// outlines of dabs and not fine detail. The outlines are a single channel and are widened to three
// before they can be blended with the colour photo.
void shape_paint() {
  filter_photo([](Image photo, Image result) {
    const host::Element element = erosion_shape();
    host::erosion(photo, result, element, number("erosion_size"));
    host::gradient_norm(result, result, 0, number("grad_norm_size"));
    host::convert_to_char(result, result, 1);
    host::convert_bw_to_rgb(result, result);
    // Read in a statement of its own, so that it is looked up before `brightness`; C++ leaves the
    // order open between arguments of one call.
    const double contrast = number("contrast");
    host::brightness_contrast(result, contrast, number("brightness"));
    const Image blurred = blurred_copy(photo, number("blur_intensity"));
    host::blend(blurred, result, result, blend_mode("mode"));
  });
}

constexpr Entry entries[] = {
    {"tilt_shift", "a sharp band across a blurred photo, like a miniature", tilt_shift},
    {"blurred_shape", "a sharp shape in a blurred photo, or the reverse", blurred_shape},
    {"radial_blur", "the streaks of a lens that zooms", radial_blur},
    {"erode_dilate", "spreads the dark or the light parts in dabs of one shape", erode_dilate},
    {"shape_paint", "the outlines of shaped dabs over soft colour", shape_paint},
};

}  // namespace

Family focus_family() { return {"focus", entries}; }

}  // namespace quorle::filters
