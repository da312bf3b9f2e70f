// Running a worker over a large image in overlapping, feathered tiles.
#pragma once

#include <functional>

#include "host/image.h"

namespace quorle {

// Reads `source` and writes `result`, which may be one image. Its settings are what it captures.
using Worker = std::function<void(Image source, Image result)>;
using ComparingWorker = std::function<void(Image source, Image result, Image untouched)>;

// Whether a worker gets a tile as both source and result, or beside a black result tile.
enum class Tiles { in_place, separate };

// Whether the application asks for tiles: `split_grid_size` is above 1.
bool tiling_wanted();

// Both engines tile the `area` at the source's top-left corner by `split_grid_size` tiles a side
// (11 at most) that overlap by twice `split_overlap` (10 when absent), and replace `result`. Every
// tile has the full tile size: past the source's edge the worker sees the source mirrored. The
// images that a worker makes are released after each tile.
void split_fun(const Worker& worker, Image source, Size area, Tiles tiles, Image result);

// This one cuts smaller tiles, and cuts `origsource` at the same places for the worker.
void quorle_split_fun(const ComparingWorker& worker, Image source, Size area, Tiles tiles,
                      Image result, Image origsource);

// `split_fun` if tiles are wanted; otherwise one call of the worker on the whole image.
void whole_or_tiled(const Worker& worker, Image source, Image result,
                    Tiles tiles = Tiles::in_place);

// For a worker that is handed a whole-photo image: a copy of the piece that lies under its tile, or
// of all of it when there are no tiles.
Image under_tile(Image whole);

// Which edges of a tile meet a neighbour.
struct Seams {
  bool top = false;
  bool bottom = false;
  bool left = false;
  bool right = false;
};

// Makes `mask` white, fading to black over `band` towards each seam of a tile of size `tile`.
void draw_feather(Image mask, Size tile, Size band, Seams seams);

}  // namespace quorle
