// The smallest entries: two for testing a host, and two to start a new tileable effect from.
#include "host/pixelation.h"
#include "runtime/families.h"
#include "runtime/recipe.h"

namespace quorle {
namespace {

void test() {}

void identity() {
  const auto [copy, photo] = load_asset(photo_asset);
  save_asset(photo, copy);
}

// A new effect's work goes here.
void _fun(Image /*source*/, Image /*result*/, const std::optional<std::string>& /*params*/) {}

void example() {
  filter_photo(Plan::single_stage, [](Image photo, Image result) {
    host::fill(result, black);
    const auto params = has("params") ? std::optional(text("params")) : std::nullopt;
    whole_or_tiled([&](Image source, Image tile) { _fun(source, tile, params); }, photo, result);
  });
}

void _mosaic3(Image source, Image result, double tile_size) {
  host::mosaic3(source, result,
                {.size = tile_size, .fill = number("fillv"), .padding = number("padtile")});
}

void mosaic3() {
  filter_photo(Plan::single_stage, [](Image photo, Image result) {
    // Measured on the whole photo, so that it is the same in every tile.
    const double tile_size = host::get_w(photo) / (101 - number_below("tileSize", 101));
    whole_or_tiled([&](Image source, Image tile) { _mosaic3(source, tile, tile_size); }, photo,
                   result);
  });
}

constexpr Entry entries[] = {
    {"test", "does nothing and stores nothing", test},
    {"identity", "the photo as it came", identity},
    {"example", "the template of a tileable effect; stores a black picture", example},
    {"mosaic3", "a mosaic of square tiles, filled or outlined", mosaic3},
};

}  // namespace

Family templates_family() { return {"templates", entries}; }

}  // namespace quorle
