// Filters that change the whole photo's colours, tones or sharpness, or lay a picture over it.
#include <algorithm>
#include <cmath>

#include "filters/families.h"
#include "filters/smoothing.h"
#include "host/palette.h"
#include "host/sharpen.h"
#include "host/tone.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

constexpr std::string_view overlay_asset = "backgroundImg";

// A channel moves one whole level at a time, and ends a level or two short of `to`.
double gradient_level(double from, double to, int entry) {
  // From 200 to 100 at entry 128, the share of 50.2 rounds up to 51 and loses one, so the level is
  // 150. The floor of 0 matters at entry 0, where the lost one would otherwise step away from
  // `to`.
  const double moved = std::max(std::ceil(entry * std::abs(to - from) / 255) - 1, 0.0);
  return to < from ? from - moved : from + moved;
}

// With `keep_tones` it maps what `result` holds, channel by channel, rather than the source's grey.
void _gradient_map(Image source, Image result, bool keep_tones, Colour dark, Colour light) {
  const Stage stage(0.1);
  // Grey has the same level in all three channels, so each pixel picks one table entry and lands
  // on the gradient. Without this step the channels pick separate entries and some of the original
  // colour contrast remains.
  if (!keep_tones) host::togray(source, result);
  stage.next(0.1);
  const Image table = host::create_image(host::lut_size);
  stage.next(0.1);
  stage.next(0.5);
  for (int entry = 0; entry < 255; ++entry) {
    // Each channel runs on its own, so one may rise while another falls along the same gradient.
    const Colour level{.red = gradient_level(dark.red, light.red, entry),
                       .green = gradient_level(dark.green, light.green, entry),
                       .blue = gradient_level(dark.blue, light.blue, entry)};
    host::fill_lut(table, level, entry, entry + 1);
  }
  stage.next(0.2);
  host::apply_lut(result, result, table);
}

// Builds a fully frosted picture in `result` and a milder one in `thawed`, then mixes them by
// `intensity`. `photo` is kept untouched for the milder version and for the steps at the end.
void frozen_2() {
  run_frame([] {
    empty_stage(0.10);
    const Stage stage(0.10);
    const auto [result, photo] = load_asset(photo_asset);
    const Image frost = load_stretched(overlay_asset, host::size_of(photo));
    host::brightness_contrast(result, number("contrast"), number("brightness"));
    host::blend(frost, result, result, BlendMode::hardlight);
    // Changes `frost` in place, so it must follow the hardlight blend, which still uses the
    // frost's colours. The multiply blend then darkens by its greys alone.
    desaturate(frost);
    host::blend(result, frost, result, BlendMode::multiply);

    const Image thawed = host::clone_image(photo);
    host::blend(thawed, result, thawed, BlendMode::overlay);
    // Turns an intensity of 0 to 10 into a mask level: 4 gives 102. The mask favours the second
    // image as it gets lighter, so 10 shows the full frost and 0 the thawed version.
    const Image opacity = flat_image(host::size_of(photo), grey(number("intensity") * 255 / 10));
    host::blend_mask(thawed, result, opacity, result);
    mask_step(photo, result);

    stage.next(0.1);
    video_size_rule(result, host::size_of(photo));
    host::save_image(result, result_asset);
  });
}

void frames() {
  run_frame([] {
    const auto [result, photo] = load_asset(photo_asset);
    const Stage stage(0.40);
    const Image frame = load_stretched(overlay_asset, host::size_of(photo));
    // The blur is set for a width of 1920 and scales with the photo, so the shading looks alike at
    // any size: an intensity of 20 becomes 10 at a width of 960.
    const Image shaded = blurred_copy(frame, number("intensity") * host::get_w(photo) / 1920);
    colour_layer(shaded, colour(0), BlendMode::multiply);
    // The sharp frame is the mask and its blurred, tinted copy the picture. The border therefore
    // keeps a crisp outline while its colour darkens softly towards the edge.
    host::blend_mask(result, shaded, frame, result);
    save_asset(photo, result);
  });
}

void gradient_map() {
  run_frame([] {
    const auto [result, photo] = load_asset(photo_asset);
    const Stage stage(0.90);
    const auto worker = [](Image source, Image mapped) {
      // When `keep_tones` is set, the source goes unread and the mapping relies on `mapped`
      // already holding the photo.
      _gradient_map(source, mapped, flag("keep_tones"), colour(1), colour(2));
    };
    whole_or_tiled(worker, photo, result);
    video_size_rule(result, host::size_of(photo));
    host::save_image(result, result_asset);
  });
}

// The vignette goes on before the gradient map, so its shadows turn into the map's dark colour.
// Noise and strips come after it and are not recoloured. The strips are repeated and not
// stretched, so their spacing does not grow with the photo.
void watch_through_camera(Image image) {
  const Stage stage(0.40);
  const Size size = host::size_of(image);
  const Image vignette = load_stretched("vignette", size);
  // By then every 8-bit sample has stopped falling.
  constexpr int most_vignettes = 255;
  for (int left = std::min(count("vignette_size"), most_vignettes); left > 0; --left) {
    host::blend(vignette, image, image, BlendMode::multiply);
  }
  // One image can be both source and result here, since each step reads and writes it in full
  // before the next.
  _gradient_map(image, image, false, colour(1), colour(2));
  host::blend(load_stretched("noise", size), image, image, BlendMode::overlay);
  host::blend(load_repeated("strips", size), image, image, BlendMode::overlay);
}

void security_camera_2() {
  run_frame([] {
    const auto [result, photo] = load_asset(photo_asset);
    watch_through_camera(result);
    save_asset(photo, result);
  });
}

void analog_colors() {
  run_frame([] {
    const auto [result, photo] = load_asset(photo_asset);
    const Image lookup = host::load_image(text("clut"));
    {
      // The braces end this stage before the save begins, so the two do not overlap.
      const Stage stage(0.40);
      host::clut_correct(result, lookup, result);
    }
    save_asset(photo, result);
  });
}

void deblur() {
  run_frame([] {
    const auto [result, photo] = load_asset(photo_asset);
    {
      const Stage stage(0.75);
      host::deblur(photo, result,
                   {number("amplitude"), count("iterations"), number("dt"), number("reg")});
    }
    save_in_stages(photo, result);
  });
}

void index_colors() {
  run_frame([] {
    const auto [result, photo] = load_asset(photo_asset);
    {
      const Stage stage(0.25);
      // The strength is set for a shorter side of 700 and grows with the photo: at 1400 it
      // doubles. Smoothing comes before the palette, so that small variations do not break into
      // specks of different palette colours.
      newbilateral(result, result, number("intensity") * host::size_of(photo).shorter() / 700, 3);
      stage.next(0.3);
      host::index_colors(result, result, host::load_image(text("palette")));
      stage.next(0.2);
      // This smoothing mixes neighbouring colours after the palette is applied, so with it the
      // picture can hold colours that the palette lacks.
      if (flag("simulate_stroke")) smooth(result, 3, {.rho = 3, .sigma = 1, .dt = 1});
    }
    save_in_stages(photo, result);
  });
}

// Adjusts the loaded image in place and keeps no untouched copy, as no later step needs one. It
// saves directly, without the size rule that the gradient map applies.
void bright_contr_gamma() {
  run_frame([] {
    const Image image = host::load_image(photo_asset);
    const Stage stage(0.25);
    host::bright_contr_gamma(image, image,
                             {number("brightness"), number("contrast"), number("gamma")});
    stage.next(0.1);
    host::save_image(image, result_asset);
  });
}

constexpr Entry entries[] = {
    {"frozen_2", "the photo behind frosted glass", frozen_2},
    {"frames", "a coloured border, shaded along its inner edge", frames},
    {"gradient_map", "maps the tones onto a gradient between two colours", gradient_map},
    {"security_camera_2", "a grainy two-colour monitor with scan lines", security_camera_2},
    {"analog_colors", "a film look from a colour lookup picture", analog_colors},
    {"deblur", "sharpens by undoing a blur", deblur},
    {"index_colors", "a poster in the colours of a palette picture", index_colors},
    {"bright_contr_gamma", "adjusts brightness, contrast and gamma", bright_contr_gamma},
};

}  // namespace

Family grading_family() { return {"grading", entries}; }

}  // namespace quorle::filters
