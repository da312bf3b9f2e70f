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

int whole_number(std::string_view name, int low, int high) {
  const double value = number_within(name, low, high);
  if (value != std::floor(value)) reject(name, concat("must be a whole number, not ", value));
  return static_cast<int>(value);
}

double overlap_parameter() {
  if (number("split_overlap") < 0) reject("split_overlap", "must not be negative");
  return std::round(number("split_overlap"));
}

// Past that, three tiles would meet and their weights no longer add up.
void check_overlap(const TileGrid& grid) {
  if (grid.side > 1 && grid.overlap > grid.step.shorter())
    reject("split_overlap", concat("is too large for these tiles: ", grid.overlap));
}

// Mirrors the tile as its place asks, or back.
void mirror(Image image, TileIndex tile) {
  if (tile.mirrored()) host::flip(image, image, host::Flip::left_right);
  if (tile.upside_down()) host::flip(image, image, host::Flip::top_bottom);
}

Image cut_tile(Image photo, const TileGrid& grid, TileIndex tile) {
  const Image image = host::clone_image(photo);
  host::trim(photo, image, grid.place(tile));
  mirror(image, tile);
  return image;
}

// The tiles that `tile_at` makes, mirrored back and cross-faded on a new image.
Image joined(const TileGrid& grid, const std::function<Image(TileIndex)>& tile_at) {
  const Image canvas = host::create_image(grid.step * grid.side);
  const Image weights = host::create_image(grid.place({0, 0}).size());
  const int last = grid.side - 1;
  for (int row = 0; row <= last; ++row) {
    for (int column = 0; column <= last; ++column) {
      const ImageScope temporaries;
      const Rect place = grid.place({column, row});
      const Image tile = tile_at({column, row});
      draw_feather(
          weights, place.size(), {grid.overlap, grid.overlap},
          {.top = row != 0, .bottom = row != last, .left = column != 0, .right = column != last});
      mirror(tile, {column, row});
      host::blendTo(tile, canvas, weights, place);
    }
  }
  return canvas;
}

std::string tile_asset(TileIndex tile) { return concat(photo_asset, tile.column, '_', tile.row); }

Image load_tile(const TileGrid& grid, TileIndex tile) {
  const Image image = host::load_image(tile_asset(tile));
  const Size wanted = grid.place(tile).size();
  const Size size = host::size_of(image);
  if (std::max(std::abs(size.width - wanted.width), std::abs(size.height - wanted.height)) <=
      rounding_slack)
    host::resize(image, image, wanted);
  check_asset_size(tile_asset(tile), image, wanted);
  return image;
}

void split() {
  const Image photo = host::load_image(photo_asset);
  const Size size = host::size_of(photo);
  const int side =
      whole_number("split_grid", 1, std::min(most_network_tiles, static_cast<int>(size.shorter())));
  const TileGrid grid = TileGrid::over(size, side, overlap_parameter());
  check_overlap(grid);
  const TileIndex tile{.column = whole_number("i", 0, side - 1),
                       .row = whole_number("j", 0, side - 1)};
  host::save_image(cut_tile(photo, grid, tile), result_asset);
}

void join() {
  const int side = whole_number("split_grid", 1, most_network_tiles);
  const double overlap = overlap_parameter();
  const Image first = host::load_image(tile_asset({0, 0}));
  if (side == 1) return host::save_image(first, result_asset);

  const TileGrid grid{side, overlap, {host::get_w(first) - overlap, host::get_h(first) - overlap}};
  check_overlap(grid);
  host::save_image(joined(grid, [&](TileIndex tile) { return load_tile(grid, tile); }),
                   result_asset);
}

void testjoinsplit() {
  const Image photo = host::load_image(photo_asset);
  const Size size = host::size_of(photo);
  // A very small photo gets as much of the grid and the overlap as it has room for.
  TileGrid grid = TileGrid::over(size, static_cast<int>(std::min(7.0, size.shorter())), 20);
  grid.overlap = std::min(grid.overlap, grid.step.shorter());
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
