// Cutting a photo into tiles for the network, one per call, and joining the stylised tiles again.
#include <algorithm>
#include <cmath>

#include "host/error.h"
#include "host/tone.h"
#include "pipeline/families.h"
#include "pipeline/tile_grid.h"
#include "runtime/recipe.h"

namespace quorle::pipeline {
namespace {

// Tiles that were scaled on their way through the network may be off by this many pixels.
constexpr double rounding_slack = 2;

// More than a picture can have pixels for.
constexpr int most_tiles_a_side = 65'536;

int whole_number(std::string_view name, int low, int high) {
  const double value = number_within(name, low, high);
  if (value != std::floor(value)) reject(name, concat("must be a whole number, not ", value));
  return static_cast<int>(value);
}

double overlap_parameter() {
  if (number("split_overlap") < 0) reject("split_overlap", "must not be negative");
  return std::round(number("split_overlap"));
}

// Mirrors the tile as its place asks, or back.
void mirror(Image image, TileIndex tile) {
  if (tile.mirrored()) host::flip(image, image, host::Flip::left_right);
  if (tile.upside_down()) host::flip(image, image, host::Flip::top_bottom);
}

Image cut_tile(Image photo, const TileGrid& grid, TileIndex tile) {
  const Rect place = grid.place(tile);
  const Image image = host::create_image(place.size());
  host::copyTo(photo, image, place, {0, 0});
  mirror(image, tile);
  return image;
}

// The tiles that `tile_at` makes, mirrored back and cross-faded on a new image.
Image joined(const TileGrid& grid, const std::function<Image(TileIndex)>& tile_at) {
  const Size band = grid.band();
  const Image canvas = host::create_image(grid.step * grid.side);
  const Image weights = host::create_image(grid.place({0, 0}, band).size());
  const int last = grid.side - 1;
  for (int row = 0; row <= last; ++row) {
    for (int column = 0; column <= last; ++column) {
      const ImageScope temporaries;
      const Rect place = grid.place({column, row}, band);
      const Image tile = tile_at({column, row});
      draw_feather(
          weights, place.size(), band,
          {.top = row != 0, .bottom = row != last, .left = column != 0, .right = column != last});
      mirror(tile, {column, row});
      host::blendTo(tile, canvas, weights, place);
    }
  }
  return canvas;
}

std::string tile_asset(TileIndex tile) { return concat(photo_asset, tile.column, '_', tile.row); }

// A tile of another size would leave a dark gap or a bright band.
Image load_tile(const TileGrid& grid, TileIndex tile) {
  const Image image = host::load_image(tile_asset(tile));
  const Size wanted = grid.place(tile).size();
  const Size size = host::size_of(image);
  if (std::max(std::abs(size.width - wanted.width), std::abs(size.height - wanted.height)) >
      rounding_slack) {
    throw Error(
        concat("the tile \"", tile_asset(tile), "\" is ", size.width, " x ", size.height,
               ", but the first tile and \"split_overlap\", in the tiles' own pixels, make it ",
               wanted.width, " x ", wanted.height));
  }
  host::resize(image, image, wanted);
  return image;
}

void split() {
  const Image photo = host::load_image(photo_asset);
  const Size size = host::size_of(photo);
  const int side = whole_number("split_grid", 1, static_cast<int>(size.shorter()));
  const TileGrid grid = TileGrid::over(size, side, overlap_parameter());
  const TileIndex tile{.column = whole_number("i", 0, side - 1),
                       .row = whole_number("j", 0, side - 1)};
  host::save_image(cut_tile(photo, grid, tile), result_asset);
}

void join() {
  const int side = whole_number("split_grid", 1, most_tiles_a_side);
  const double overlap = overlap_parameter();
  const Image first = host::load_image(tile_asset({0, 0}));
  if (side == 1) return host::save_image(first, result_asset);

  const TileGrid grid{side, overlap, {host::get_w(first) - overlap, host::get_h(first) - overlap}};
  if (grid.step.shorter() < 1)
    reject("split_overlap", concat("must be less than the first tile's sides, not ", overlap));
  host::save_image(joined(grid, [&](TileIndex tile) { return load_tile(grid, tile); }),
                   result_asset);
}

void testjoinsplit() {
  const Image photo = host::load_image(photo_asset);
  const Size size = host::size_of(photo);
  // A very small photo gets as much of the grid as it has room for.
  const int side = static_cast<int>(std::min(7.0, size.shorter()));
  const TileGrid grid = TileGrid::over(size, side, 20.0);
  host::save_image(joined(grid, [&](TileIndex tile) { return cut_tile(photo, grid, tile); }),
                   result_asset);
}

void hist_match() {
  const Stage whole(1.0);
  const auto [result, picture] = load_asset("arriba");
  host::hist_match(picture, load_asset("abajo").loaded, result);
  save_asset(picture, result);
}

constexpr Entry entries[] = {
    {"split", "one overlapping tile of the photo, for the network", split},
    {"join", "the network's tiles put together again, with feathered seams", join},
    {"testjoinsplit", "tries splitting the photo into 49 tiles and joining them", testjoinsplit},
    {"hist_match", "one picture with the histogram of another", hist_match},
};

}  // namespace

Family network_tiles_family() { return {"network_tiles", entries}; }

}  // namespace quorle::pipeline
