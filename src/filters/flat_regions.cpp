// The photo as tesserae, as a few flat colours and as boxes.
#include "filters/families.h"
#include "filters/photo_layer.h"
#include "host/cells.h"
#include "host/flat_colour.h"
#include "host/relief.h"
#include "host/sharpen.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

// Each step after the first works in place on `result`, so their order is part of the look. The
// texture is merged before the sharpening and embossing, which therefore bring out its grain as
// well as the stones.
void _mosaic2(Image source, Image result, Image texture) {
  host::mosaic2(source, result);
  host::dilation(result, result, host::Element::circle, 1);
  host::blend(result, texture, result, BlendMode::grain_merge);
  host::deblur(result, result, {.amplitude = 1, .iterations = 20});
  host::brightness_contrast(result, 1, -20);
  host::brightness_contrast(result, 0.9, 0);
  host::emboss(result, result, 1);
}

void mosaic2() {
  filter_photo(Plan::single_stage, [](Image photo, Image result) {
    // The texture is fitted to the whole photo once, and `under_tile` then picks the part for the
    // current tile. Fitting it inside the worker would start the pattern afresh in each tile.
    const Image texture = fit_texture(load_asset("txt").copy, host::size_of(photo));
    whole_or_tiled([&](Image from, Image to) { _mosaic2(from, to, under_tile(texture)); }, photo,
                   result);
  });
}

host::ToneLevels tone_levels() {
  return {.thresh = number("thresh"), .colours = number("colors"), .otsu = number("otsu") > 0};
}

// `untouched` is the photo's own part for this tile. It is laid on last, because segmentation has
// by then replaced the picture in `result`.
void _segment(Image source, Image result, Image untouched) {
  const Stage stage(0.9);
  host::segment(source, result, tone_levels(), colour(0));
  stage.next(0.1);
  photo_layer(untouched, result);
}

void segment() {
  filter_photo(Plan::single_stage, [](Image photo, Image result) {
    whole_or_tiled([&](Image from, Image to) { _segment(from, to, under_tile(photo)); }, photo,
                   result);
  });
}

void _boxes(Image source, Image result) {
  const host::BoxLines lines{.contours = number("drawcont") > 0,
                             .gap = number("gap"),
                             .thickness = number("thickness"),
                             .colour = colour(1)};
  host::boxes(source, result, tone_levels(), lines);
}

// Only `Color` paints a ground first; with any other `background` the boxes go straight onto what
// `result` holds.
void boxes() {
  if (!is("background", "Color")) return filter_tileable(Plan::single_stage, _boxes);
  const auto on_colour = [](Image source, Image result) {
    host::fill(result, colour(0));
    _boxes(source, result);
  };
  // The fill happens before `source` is read, so the two must be different images. If they were
  // one, the boxes would be worked out from a flat colour.
  filter_tileable(Plan::single_stage, on_colour, Tiles::separate);
}

constexpr Entry entries[] = {
    {"mosaic2", "irregular stone tesserae set in grout", mosaic2},
    {"segment", "a few flat colours with outlined regions", segment},
    {"boxes", "nested boxes that thicken in the dark", boxes},
};

}  // namespace

Family flat_regions_family() { return {"flat_regions", entries}; }

}  // namespace quorle::filters
