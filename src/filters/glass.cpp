#include "filters/glass.h"

#include "filters/families.h"
#include "host/cells.h"
#include "host/flat_colour.h"
#include "runtime/recipe.h"

namespace quorle::filters {

void _internal_stained_glass(Image, Image image, double edges, double enable_shading) {
  host::stained_glass(image, image, {edges, enable_shading});
}

namespace {

void stained_glass() {
  filter_tileable(Plan::single_stage, [](Image source, Image result) {
    _internal_stained_glass(source, result, number("edges"), number("enable_shading"));
  });
}

void _cartoonize(Image source, Image result) {
  host::cartoonize(source, result, number("line_size"), number("shadow_intensity"));
}

void cartoonize() { filter_tileable(Plan::two_stage, _cartoonize, Tiles::separate); }

constexpr Entry entries[] = {
    {"stained_glass", "panes of coloured glass in dark leading", stained_glass},
    {"cartoonize", "flat colour with ink lines", cartoonize},
};

}  // namespace

Family glass_family() { return {"glass", entries}; }

}  // namespace quorle::filters
