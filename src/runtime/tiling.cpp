#include "runtime/tiling.h"

#include <algorithm>
#include <cmath>

#include "host/blend.h"
#include "host/draw.h"
#include "host/geometry.h"
#include "host/tile.h"
#include "runtime/parameters.h"
#include "runtime/run.h"
#include "runtime/scopes.h"

namespace quorle {
namespace {

constexpr double last_index_cap = 10;
constexpr double default_overlap = 10;

// The tiles along one side of the area, numbered from 0 to `last`, in whole pixels. Each starts
// where the band at the end of the one before it starts, so that the two ramps over a band always
// meet pixel for pixel. Tiles that started at fractions would be rounded each on its own, and a
// band could then end a pixel away from its partner: a bright or dark line along the seam.
struct Axis {
  double extent;
  int last;
  double tile;
  double band;

  double start(int index) const { return (tile - band) * index; }
  double length(int index) const { return std::min(tile, extent - start(index)); }
  bool reaches_edge() const { return start(last) + tile >= extent; }

  // The tiles reach the far edge, and the two bands of a middle tile do not meet.
  bool works() const { return reaches_edge() && band * std::min(last, 2) <= tile; }
};

// What tells the two engines apart.
struct Engine {
  double (*tile_length)(double extent, double last, double overlap);
  double worker_share;
};

// A grid of 1, which callers leave untiled, would be one tile of the whole area. Nor is a tile ever
// wider than that: a grid between 1 and 2 would otherwise ask for a tile many times the photo's
// size, all of it mirrored padding.
double wide_tile(double extent, double last, double overlap) {
  return std::min(std::ceil(extent / (last > 0 ? last : 1)), extent) + overlap;
}

double even_tile(double extent, double last, double overlap) {
  return std::ceil(extent / (last + 1)) + 2 * overlap;
}

constexpr Engine wide_tiles{.tile_length = wide_tile, .worker_share = 0.9};
constexpr Engine even_tiles{.tile_length = even_tile, .worker_share = 1.0};

// The index of the last row and column. Below a grid of 1 there would be no tile, or none with a
// size, so that counts as 1.
double last_index() { return std::clamp(number_or("split_grid_size", 1) - 1, 0.0, last_index_cap); }

double wanted_overlap() {
  if (!has("split_grid_size")) return 0;
  const double overlap = number_or("split_overlap", default_overlap);
  if (overlap < 0) reject("split_overlap", "must not be negative");
  return overlap;
}

// The tiles are sized for the grid as given, which may be fractional, and numbered up to its whole
// part, or one more where those would stop short of the edge. An overlap that is too large for the
// grid would leave dark strips, so it is lowered, a pixel at a time, until the layout works. With
// none it always does.
Axis lay_out(const Engine& engine, double extent) {
  const double last = last_index();
  for (double overlap = std::min(wanted_overlap(), extent);; overlap = std::max(overlap - 1, 0.0)) {
    Axis axis{extent, static_cast<int>(last), std::round(engine.tile_length(extent, last, overlap)),
              std::round(2 * overlap)};
    if (!axis.reaches_edge()) axis.last = static_cast<int>(std::ceil(last));
    if (overlap == 0 || axis.works()) return axis;
  }
}

// Tells `under_tile` and the host where the current tile lies.
class CurrentTile {
 public:
  CurrentTile(Rect place, Size whole) {
    run_.tile = place;
    host::set_tile(host::Tile{place, whole});
  }
  CurrentTile(const CurrentTile&) = delete;
  CurrentTile& operator=(const CurrentTile&) = delete;
  ~CurrentTile() {
    run_.tile.reset();
    host::set_tile(std::nullopt);
  }

 private:
  Run& run_ = Run::current();
};

struct TiledJob {
  const Engine& engine;
  const Worker& worker;
  Tiles tiles;
  Image source;
  Image result;
  Axis across;
  Axis down;

  Size tile_size() const { return {across.tile, down.tile}; }

  void process(int row, int column, Image mask) const {
    const Rect place{across.start(column), down.start(row), across.length(column),
                     down.length(row)};
    if (place.width <= 0 || place.height <= 0) return;
    const ImageScope temporaries;
    const CurrentTile current(rect_at(place.origin(), tile_size()), {across.extent, down.extent});

    const Stage stage(engine.worker_share);
    const Image tile = under_tile(source);
    const Image worked = tiles == Tiles::in_place ? tile : host::create_image(tile_size());
    worker(tile, worked);

    stage.next(1 - engine.worker_share);
    draw_feather(mask, tile_size(), {across.band, down.band},
                 {.top = row != 0,
                  .bottom = row != down.last,
                  .left = column != 0,
                  .right = column != across.last});
    host::blendTo(worked, result, mask, place);
  }
};

void run_tiles(const Engine& engine, const Worker& worker, Image source, Size area, Tiles tiles,
               Image result) {
  const ImageScope buffers;
  // The source is held apart because it may be the result, which starts black.
  const TiledJob job{engine,
                     worker,
                     tiles,
                     host::clone_image(source),
                     result,
                     lay_out(engine, area.width),
                     lay_out(engine, area.height)};
  host::fill(result, black);
  const Image mask = host::create_image(job.tile_size());

  const Stage whole(1.0);
  const int columns = job.across.last + 1;
  const int rows = job.down.last + 1;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const Stage tile(1.0 / (rows * columns));
      empty_stage(0.1);
      const Stage work(0.9);
      job.process(row, column, mask);
    }
  }
}

}  // namespace

bool tiling_wanted() { return number_or("split_grid_size", 1) > 1; }

void split_fun(const Worker& worker, Image source, Size area, Tiles tiles, Image result) {
  run_tiles(wide_tiles, worker, source, area, tiles, result);
}

void quorle_split_fun(const ComparingWorker& worker, Image source, Size area, Tiles tiles,
                      Image result, Image origsource) {
  run_tiles(
      even_tiles, [&](Image tile, Image worked) { worker(tile, worked, under_tile(origsource)); },
      source, area, tiles, result);
}

void whole_or_tiled(const Worker& worker, Image source, Image result, Tiles tiles) {
  if (tiling_wanted()) {
    split_fun(worker, source, host::size_of(source), tiles, result);
  } else {
    worker(source, result);
  }
}

Image under_tile(Image whole) {
  const Image piece = host::clone_image(whole);
  if (const auto& tile = Run::current().tile) host::trim(piece, piece, *tile);
  return piece;
}

void draw_feather(Image mask, Size tile, Size band, Seams seams) {
  const auto ramp = [&](Colour from, Colour to, host::Ramp direction, Rect rect) {
    host::fill_gradient_rect(mask, from, to, direction, rect);
  };
  using enum host::Ramp;
  host::fill(mask, white);
  if (seams.bottom)
    ramp(white, black, downwards, {0, tile.height - band.height, tile.width, band.height});
  if (seams.top) ramp(black, white, downwards, {0, 0, tile.width, band.height});
  if (seams.right)
    ramp(white, black, rightwards, {tile.width - band.width, 0, band.width, tile.height});
  if (seams.left) ramp(black, white, rightwards, {0, 0, band.width, tile.height});
}

}  // namespace quorle
