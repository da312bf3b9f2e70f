// The photo rebuilt from stamped sprites.
#include <algorithm>
#include <cmath>

#include "filters/families.h"
#include "filters/photo_layer.h"
#include "host/error.h"
#include "host/packed_shapes.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

// The sliders are exponents. No photo is large enough to tell those beyond 32 apart.
double power_of_two(std::string_view name) { return std::exp2(std::min(number(name), 32.0)); }

void _shapeism(Image source, Image result, Image sprite) {
  const double min_gap = power_of_two("minsize");
  // The larger of the two gaps is taken as max_gap, so it cannot fall below min_gap. With
  // `minsize` 5 and `maxsize` 3 the powers are 32 and 8, and both gaps become 32.
  host::shapeism(source, result, sprite,
                 {.min_gap = min_gap,
                  .max_gap = std::max(min_gap, power_of_two("maxsize")),
                  .padding = 1,
                  .density = power_of_two("density"),
                  .opacity = 1});
}

void shapeism() {
  run_frame([] {
    const Stage stage(0.10);
    const Image sprite = host::load_image_bw("sprite");
    stage.next(0.80);
    // The binding order matters: the first image is drawn on, the second is the photo that is read
    // and named when saving.
    const auto [result, photo] = load_asset(photo_asset);
    // Stamps are packed on black, so whatever the result held must be covered before the first
    // tile is drawn.
    host::fill(result, black);
    whole_or_tiled([&](Image from, Image to) { _shapeism(from, to, sprite); }, photo, result,
                   Tiles::separate);
    stage.next(0.10);
    save_asset(photo, result);
  });
}

using Sprites = std::array<Image, 5>;

// The first sprite fills the slots that `sprites` does not reach.
Sprites load_sprites() {
  const auto zoomed = [](std::string_view name) {
    return scaled_copy(host::load_image_alpha(name), positive("zoom"));
  };
  Sprites sprites;
  // Filling all five slots first means that shapeism_bg() never receives an unset image. The
  // sprite is loaded and scaled once, and the slots share it.
  sprites.fill(zoomed("sprite"));
  // Slot numbers start at 0 but asset names at 1. With `sprites` at 3, slots 1 and 2 load
  // `sprite2` and `sprite3`, while slots 3 and 4 keep the first sprite. Values above 5 stop at
  // `sprite5`.
  for (int slot = 1; slot < std::ssize(sprites) && number("sprites") > slot; ++slot)
    sprites[slot] = zoomed(concat("sprite", slot + 1));
  return sprites;
}

void _shapeism_bg(Image photo, Image background, const Sprites& sprites) {
  // Both levels run against their sliders: a `thickness` of 56 gives an edge level of 200, and
  // raising it to 100 lowers the level to 156.
  host::shapeism_bg(photo, background, sprites,
                    {.edge_level = 256 - number("thickness"),
                     .dark_level = 256 - number("thresh"),
                     .noise = number("noise"),
                     .mix = number("mix"),
                     .sprites = number("sprites"),
                     .overlap = number("overlap")});
  photo_layer(photo, background);
}

void shapeism_bg() {
  run_frame([] {
    const Stage stage(0.10);
    const Sprites sprites = load_sprites();
    const Image background = host::load_image("res1");
    stage.next(0.70);
    const Image photo = load_asset(photo_asset).loaded;
    // The background takes the photo's size, in place, before any sprite is placed, because the
    // two are then worked on together. It is also the picture that gets saved.
    host::resize(background, background, host::size_of(photo));
    _shapeism_bg(photo, background, sprites);
    stage.next(0.20);
    save_asset(photo, background);
  });
}

constexpr Entry entries[] = {
    {"shapeism", "stamps of one shape in the photo's colours, packed on black", shapeism},
    {"shapeism_bg", "sprites strewn over a background wherever the photo is dark", shapeism_bg},
};

}  // namespace

Family stamps_family() { return {"stamps", entries}; }

}  // namespace quorle::filters
