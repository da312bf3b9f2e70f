// Lines and relief drawn from the photo's edges.
#include <algorithm>
#include <cmath>

#include "filters/families.h"
#include "host/edges.h"
#include "host/palette.h"
#include "host/relief.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

void outlines_on_black(Image image) {
  // The gradient gives one channel of edge strength; the conversion makes it fit for blending with
  // colour pictures.
  host::gradient_norm(image, image, 3, 1);
  host::convert_bw_to_rgb(image, image);
}

// The sliders `phi` and `sigma` run the other way from the settings they stand for.
double ink_steepness() { return std::max(20 - number("phi"), 0.0); }

double line_width(Size size) {
  // The width is tied to the picture's size, so a drawing looks alike at any resolution. A
  // portrait of 1500 by 2000 has scale 1500 / 750 = 2, and `sigma` 3 then gives (5 - 3) * 2 = 4.
  // Square pictures take the second branch and are measured by their height.
  const double scale = size.width < size.height ? size.width / 750 : size.height / 500;
  return (5 - number("sigma")) * scale;
}

void color_lines() {
  run_frame([] {
    empty_stage(0.10);
    const Stage stage(0.20);
    const auto [result, photo] = load_asset(photo_asset);
    // The lines are worked out on a copy, because the untouched colours in the result are needed
    // again for the final blend.
    const Image lines = host::clone_image(result);
    stage.next(0.5);
    {
      const Stage part(0.1);
      host::brightness_contrast(lines, number("contrast"), number("brightness"));
      part.next(0.3);
      // Smoothing before the edges are traced removes grain and fine texture, which would
      // otherwise appear as outlines of their own.
      smooth(lines, count("iter"), broad_diffusion, FloatRange::to_1);
    }
    stage.next(0.1);
    outlines_on_black(lines);
    stage.next(0.1);
    // Multiplying colours the bright edges and leaves the black ground black. That matters for the
    // lighten blend below, where black lets the photo through unchanged.
    colour_layer(lines, colour(0), BlendMode::multiply);
    stage.next(0.2);
    host::blend(lines, result, result, BlendMode::lighten);
    if (has_subject_mask()) {
      const Image mask = load_subject_mask(photo);
      // The mask's soft edge grows with the photo: 7 at a width of 1920, 14 at 3840.
      host::blur(mask, mask, 7 * host::get_w(photo) / 1920);
      mask_step(photo, result, mask);
    }
    // The size rule acts on the result, so it has to run before the picture is written.
    video_size_rule(result, host::size_of(photo));
    host::save_image(result, result_asset);
  });
}

void hard_cartoon() {
  run_frame([] {
    const auto [result, photo] = load_asset(photo_asset);
    {
      const Stage stage(0.40);
      // The tones are flattened on a copy while the result keeps the photo's colours for the last
      // blend. The exponent is limited to 0 to 24: `intensity` 3 gives 2 to the power of 5, 32
      // colours, and anything from -2 down gives a single one.
      const Image tones = host::clone_image(result);
      // From one colour to more than a photo can have.
      host::quantize(tones, tones, std::exp2(std::clamp(2 + number("intensity"), 0.0, 24.0)));
      host::convert_rgb_to_bw(tones, tones);
      stage.next(0.30);
      smooth(tones, 3, broad_diffusion, FloatRange::to_1);
      stage.next(0.30);
      const Image outlines = host::clone_image(tones);
      outlines_on_black(outlines);
      // Added to itself, an edge doubles in strength: 60 becomes 120, and everything from 128 up
      // reaches full white. After the inversion those are the heavy black lines.
      host::blend(outlines, outlines, outlines, BlendMode::addition);
      invert(outlines);
      host::blend(outlines, tones, tones, BlendMode::overlay);
      // The second overlay repeats the first on its own outcome, which deepens the outlines and
      // pushes the tones further apart.
      host::blend(outlines, tones, tones, BlendMode::overlay);
      // The color mode takes hue and saturation from the photo and lightness from the drawn tones,
      // so this blend brings the colour back.
      host::blend(result, tones, result, BlendMode::color);
    }
    save_asset(photo, result);
  });
}

void extended_dog() {
  run_frame([] {
    const auto [result, photo] = load_asset(photo_asset);
    {
      const Stage stage(0.15);
      host::convert_rgb_to_bw(result, result);
      // The filter works on a scale from 0 to 1, so `threshold` is meant on that scale too. The
      // conversion by 255 after it is the counterpart, and the two factors must stay matched.
      host::convert_to_float(result, result, 1.0 / 255);
      stage.next(0.3);
      // In this method two blurs are subtracted from one another, and k is the ratio of their
      // widths: with a sigma of 2 the wider one is 3.2.
      host::xDoG(result, result,
                 {.sigma = line_width(host::size_of(photo)),
                  .k = 1.6,
                  .threshold = number("threshold"),
                  .sharpen = number("sharpen"),
                  .phi = ink_steepness(),
                  .iter = count("iter")});
      stage.next(0.15);
      host::convert_to_char(result, result, 255);
      host::convert_bw_to_rgb(result, result);
    }
    save_in_stages(photo, result);
  });
}

void three_tone() {
  run_frame([] {
    const auto [result, photo] = load_asset(photo_asset);
    {
      const Stage stage(0.15);
      // The source is the photo itself, in bytes and colour, with no conversion beforehand. Line
      // width and steepness come from the same helpers as in extended_dog, so the sliders run the
      // same way in both.
      host::three_tone(photo, result,
                       {.tone_thresh = number("tone_thresh"),
                        .sigma = line_width(host::size_of(photo)),
                        .threshold = number("threshold"),
                        .sharpen = number("sharpen"),
                        .phi = ink_steepness(),
                        .color_spread = number("color_spread"),
                        .low_color = number("low_color"),
                        .high_color = number("high_color"),
                        .hue = number("hue"),
                        .saturation = number("saturation")});
    }
    save_in_stages(photo, result);
  });
}

void bronce() {
  run_frame([] {
    const auto [result, photo] = load_asset(photo_asset);
    const Stage stage(0.10);
    const Image relief = host::clone_image(result);
    // The slider `detail` runs against the setting: 0.3 gives a darkness of 0.8, and a higher
    // value gives less.
    host::light_relief(relief, relief,
                       {.ambient_light = number("ambient_light"),
                        .specular_lightness = 0.3,
                        .specular_size = 0.3,
                        .light_smoothness = 0,
                        .darkness = 1.1 - number("detail"),
                        .x = 0.5,
                        .y = 0.5,
                        .z = 5});
    stage.next(0.1);
    // The difference keeps what the lighting changed and drops what it left alone. Without its
    // colour, this becomes a map of light, which is then laid over the result twice: hardlight
    // models the surface and dodge adds the gleam.
    host::blend(relief, result, relief, BlendMode::difference);
    desaturate(relief);
    host::brightness_contrast(relief, number("contrast"), 2 * number("brightness"));
    host::blend(relief, result, result, BlendMode::hardlight);
    host::blend(relief, result, result, BlendMode::dodge);
    stage.next(0.1);
    save_asset(photo, result);
  });
}

constexpr Entry entries[] = {
    {"color_lines", "glowing coloured outlines over the photo", color_lines},
    {"hard_cartoon", "bright, flat colour inside heavy outlines", hard_cartoon},
    {"extended_dog", "an ink drawing with solid shadows", extended_dog},
    {"three_tone", "a poster in three flat tones under ink lines", three_tone},
    {"bronce", "the photo as a relief in gleaming metal", bronce},
};

}  // namespace

Family lines_family() { return {"lines", entries}; }

}  // namespace quorle::filters
