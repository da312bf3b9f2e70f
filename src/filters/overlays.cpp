// Pictures laid over the photo: the faults of a video tape, and sprites at its corners.
#include <array>

#include "filters/families.h"
#include "host/corners.h"
#include "host/error.h"
#include "host/relief.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

// Each channel is thrown further than the one before, which leaves coloured fringes.
void displace_channels(Image source, Image result) {
  const ImageScope temporaries;
  // One map serves the three channels, so they bend in the same pattern and differ in distance
  // alone.
  const Image map = load_repeated("res1", host::size_of(result));
  const Image displaced = host::clone_image(source);
  for (int channel = 0; channel < 3; ++channel) {
    // With `displaceh` 10 and `intensity` 5 the channels move by 10, 15 and 20. An intensity of 0
    // moves them together and leaves no fringes.
    const double further = channel * number("intensity");
    host::displacement(source, map, displaced, number("displaceh") + further,
                       number("displacev") + further);
    // The displaced image holds a full picture that the next round overwrites; a single channel of
    // it goes into the result before that happens.
    host::setTo_channel(result, displaced, channel, channel);
  }
}

void _vhs(Image source, Image result) {
  const Size size = host::size_of(result);
  const Stage stage(0.8);
  displace_channels(source, result);
  // The blur comes before the scan lines and the snow, so those stay crisp on a soft picture.
  host::blur(result, result, number("blur_intensity"));
  stage.next(0.2);
  if (flag("scan_lines")) {
    // Multiplying leaves the picture alone where the texture is white and darkens it under the
    // lines.
    host::blend(load_repeated("res3", size), result, result, BlendMode::multiply);
  }
  if (flag("white_noise")) {
    host::blend(load_stretched("res2", size), result, result, blend_mode("mode"));
  }
  // Removing the colour last also takes it out of the fringes and the noise.
  if (flag("desaturate")) desaturate(result);
}

void vhs() { filter_tileable(Plan::single_stage, _vhs); }

// "Sprite" and "Color" speak for themselves; any other name takes the photo's colours.
host::SpriteTint sprite_tint() {
  const std::string name = text("sprite_tint");
  if (name == "Sprite") return host::SpriteTint::sprite;
  return name == "Color" ? host::SpriteTint::colour : host::SpriteTint::photo;
}

Image prepared_sprite(int index) {
  const Image sprite = host::load_image_alpha(concat("sprite", index));
  // Zoom and alpha are skipped at 1, where they would change nothing but cost a resize or a trip
  // through floats.
  if (!equals("zoom", 1)) host::resize(sprite, sprite, host::size_of(sprite) * positive("zoom"));
  if (!equals("alpha", 1)) {
    in_floats(sprite, FloatRange::to_255, [&] {
      // The factor touches the alpha channel alone, so a sprite becomes more transparent without
      // getting darker.
      host::multiply_f_channel(sprite, host::alpha_channel, number("alpha"), sprite);
    });
  }
  // Unless the sprite keeps its own colours, its brightness is written to the three colour
  // channels, which leaves a grey sprite ready for tinting. The alpha channel is not among them,
  // so the outline of the sprite survives.
  if (sprite_tint() != host::SpriteTint::sprite) {
    const ImageScope temporaries;
    const Image luma = host::clone_image(sprite);
    host::convert_rgb_to_bw(luma, luma);
    for (int channel = 0; channel < 3; ++channel) host::copy_channel_char(luma, sprite, 0, channel);
  }
  return sprite;
}

void corners() {
  // The sprites are prepared once, ahead of the frame, and the lambda refers to them. When the
  // picture is worked in tiles, each call finds them ready instead of loading five files again.
  const std::array sprites{prepared_sprite(1), prepared_sprite(2), prepared_sprite(3),
                           prepared_sprite(4), prepared_sprite(5)};
  const auto _corners = [&](Image source, Image result) {
    host::corners(source, result,
                  {.points = number("points"),
                   .mindist = number("mindist"),
                   .sprites = sprites,
                   .colour = colour(0),
                   .tint = sprite_tint(),
                   .contrast = number("contrast")});
  };
  run_frame([&] {
    empty_stage(0.10);
    const Stage stage(0.90);
    const auto [result, photo] = load_asset(photo_asset);
    whole_or_tiled(_corners, photo, result);
    stage.next(0.10);
    save_asset(photo, result);
  });
}

constexpr Entry entries[] = {
    {"vhs", "a worn video tape: colour fringes, scan lines and snow", vhs},
    {"corners", "sprites scattered over the photo's corner points", corners},
};

}  // namespace

Family overlays_family() { return {"overlays", entries}; }

}  // namespace quorle::filters
