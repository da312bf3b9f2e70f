#include "host/pixelation.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/pixelation/tile_grid.h"

namespace quorle::host {
namespace {

constexpr float steepening = 1.35F;
// Levels from corner to corner that every tile gets, so that tiles show on flat ground too.
constexpr float sheen = 14;

// Colour as a linear function of the position, which runs from -1/2 to 1/2 over a tile.
struct Ramp {
  cv::Vec3f mean;
  cv::Vec3f across;
  cv::Vec3f down;
};

float position_of(int index, int count) {
  return (static_cast<float>(index) + 0.5F) / static_cast<float>(count) - 0.5F;
}

// By least squares; the positions' variance is 1/12.
Ramp fitted_ramp(const cv::Mat3b& tile) {
  Ramp sums;
  for (int y = 0; y < tile.rows; ++y) {
    cv::Vec3f row, moment;
    for (int x = 0; x < tile.cols; ++x) {
      const cv::Vec3f colour = tile(y, x);
      row += colour;
      moment += colour * position_of(x, tile.cols);
    }
    sums.mean += row;
    sums.across += moment;
    sums.down += row * position_of(y, tile.rows);
  }
  const float share = 1 / static_cast<float>(tile.total());
  return {sums.mean * share, sums.across * (12 * share), sums.down * (12 * share)};
}

void shade(cv::Mat3b tile, const Ramp& ramp) {
  const cv::Vec3f across = ramp.across * steepening - cv::Vec3f::all(sheen / 2);
  const cv::Vec3f down = ramp.down * steepening - cv::Vec3f::all(sheen / 2);
  for (int y = 0; y < tile.rows; ++y) {
    const cv::Vec3f middle = ramp.mean + down * position_of(y, tile.rows);
    for (int x = 0; x < tile.cols; ++x) tile(y, x) = middle + across * position_of(x, tile.cols);
  }
}

}  // namespace

void direction_difference(Image source, Image destination, double tiles) {
  const Call call("direction_difference");
  const cv::Mat colour = as_colour(call.read(source));
  const TileGrid grid(colour.size(), call.positive("the number of tiles", tiles));
  const cv::Mat result(colour.size(), CV_8UC3);
  for_each_index(grid.tiles().height, [&](int row) {
    for (int column = 0; column < grid.tiles().width; ++column) {
      const cv::Rect tile = grid.pixels({column, row, 1, 1});
      shade(result(tile), fitted_ramp(colour(tile)));
    }
  });
  call.write(destination, result);
}

}  // namespace quorle::host
