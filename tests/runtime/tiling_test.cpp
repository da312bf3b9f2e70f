/*
 * Checks how the two tiling engines cut an image into overlapping tiles, hand each to a worker and
 * join the results. A helper sets up a run with the grid's parameters, passes the worker to either
 * engine through one common signature and reads the result back. The tests look at both ends: the
 * size and place of the tiles that the worker gets, and the picture that comes out. The worker
 * learns its tile's place from the current run, so the bench must live as long as the engine
 * works.
 */
#include "runtime/recipe.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

using Engine = void (*)(const Worker&, Image source, Image result);

void wide_engine(const Worker& worker, Image source, Image result) {
  split_fun(worker, source, host::size_of(source), Tiles::in_place, result);
}

// This engine calls back with a third image; the lambda drops it, so that both engines can take
// the same worker.
void even_engine(const Worker& worker, Image source, Image result) {
  quorle_split_fun([&](Image tile, Image worked, Image) { worker(tile, worked); }, source,
                   host::size_of(source), Tiles::in_place, result, source);
}

cv::Mat tiled(Engine engine, const Parameters& grid, const cv::Mat& picture, const Worker& worker) {
  const Workbench bench(grid);
  const Image source = image_of(picture);
  const Image result = host::create_image(host::size_of(source));
  engine(worker, source, result);
  return pixels_of(result);
}

// The worker writes nothing, so the photo can only come back if each result tile starts as a copy
// of its source. The 490 cases include overlaps far larger than the picture.
TEST(Tiling, AnIdleWorkerGivesThePhotoBackAtEveryGridOverlapAndSize) {
  for (const cv::Size size : {cv::Size(1, 1), {2, 90}, {37, 23}, {100, 100}, {211, 64}}) {
    const cv::Mat picture = noise(size.width, size.height);
    for (const double grid : {1.5, 2.0, 3.0, 4.0, 7.0, 11.0, 20.0}) {
      for (const double overlap : {0.0, 1.0, 2.5, 10.0, 17.0, 60.0, 1e9}) {
        for (const Engine engine : {wide_engine, even_engine}) {
          const cv::Mat result =
              tiled(engine, {{"split_grid_size", grid}, {"split_overlap", overlap}}, picture,
                    [](Image, Image) {});
          ASSERT_TRUE(alike(result, picture, {2}))
              << size << ", grid " << grid << ", overlap " << overlap;
        }
      }
    }
  }
}

// The area is 1000 wide and the overlap is 10 unless given. The wide engine's tiles are 1000 /
// (grid - 1) + overlap and step by the tile less two overlaps: grid 3 gives 510 and steps of 490.
// The even engine's tiles are 1000 / grid + 2 * overlap and step by 1000 / grid: grid 2 gives 520
// and steps of 500.
TEST(Tiling, TilesLieWhereEachEnginePutsThem) {
  const struct {
    Engine engine;
    Parameters grid;
    double tile;
    std::vector<double> starts;
  } cases[] = {
      {wide_engine, {{"split_grid_size", 2.0}}, 1010, {0, 990}},
      {wide_engine, {{"split_grid_size", 3.0}}, 510, {0, 490, 980}},
      {wide_engine, {{"split_grid_size", 3.0}, {"split_overlap", 0.0}}, 500, {0, 500}},
      {even_engine, {{"split_grid_size", 2.0}}, 520, {0, 500}},
      {even_engine, {{"split_grid_size", 1.0}}, 1020, {0}},
      {even_engine, {}, 1000, {0}},
      // More than 11 a side counts as 11.
      {wide_engine,
       {{"split_grid_size", 20.0}},
       110,
       {0, 90, 180, 270, 360, 450, 540, 630, 720, 810, 900}},
      // A fractional grid sizes the tiles for itself, and a fractional overlap is rounded with the
      // tile, not cut down.
      {wide_engine, {{"split_grid_size", 2.5}}, 677, {0, 657}},
      {wide_engine, {{"split_grid_size", 3.0}, {"split_overlap", 10.9}}, 511, {0, 489, 978}},
      {even_engine, {{"split_grid_size", 2.0}, {"split_overlap", 10.9}}, 522, {0, 500}},
      // Between 1 and 2 the one tile covers the area, and no more.
      {wide_engine, {{"split_grid_size", 1.01}}, 1010, {0}},
      // Two tiles of 400 would stop short of the edge, so a third one is laid.
      {even_engine, {{"split_grid_size", 2.5}}, 420, {0, 400, 800}},
  };
  for (const auto& test : cases) {
    std::vector<double> starts;
    tiled(test.engine, test.grid, flat(1000, 100, 9), [&](Image tile, Image) {
      EXPECT_EQ(host::get_w(tile), test.tile);
      // Only the top row is noted, so that each column's start is listed once.
      if (const Rect place = *quorle::Run::current().tile; place.y == 0) starts.push_back(place.x);
    });
    EXPECT_EQ(starts, test.starts);
  }
}

// Blurring one flat colour changes nothing, unless black or other pixels from outside a tile or
// the picture are mixed in.
TEST(Tiling, NothingFromBeyondTheEdgeBleedsIn) {
  const cv::Mat picture = flat(90, 70, {200, 150, 100});
  const auto blur = [](Image tile, Image result) { host::blur(tile, result, 6); };
  EXPECT_TRUE(alike(tiled(wide_engine, {{"split_grid_size", 3.0}}, picture, blur), picture, {2}));
}

// Adding the texture to a black tile gives the texture itself. Any of the photo left in a tile
// would make the sum too bright.
TEST(Tiling, ASeparateTileStartsBlackAndTakesItsPieceOfAWholeImage) {
  const Workbench bench({{"split_grid_size", 3.0}});
  const cv::Mat texture = noise(120, 90);
  const Image whole = image_of(texture);
  const Image result = image_of(photo(120, 90));
  whole_or_tiled([&](Image, Image tile) { host::add(tile, under_tile(whole), tile); }, result,
                 result, Tiles::separate);
  EXPECT_TRUE(alike(pixels_of(result), texture, {2}));
}

}  // namespace
}  // namespace quorle::testing
