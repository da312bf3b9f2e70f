#include <cmath>

#include "host/pixelation.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/luma.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/pixelation/tile_grid.h"

namespace quorle::host {
namespace {

// Every tile's ramp is stretched to at least `least_ramp` levels across the tile, and steeper tiles
// grow by `steepening` on top of that, up to `most_ramp`: so the ramps read as facets even where
// the blurred photo barely changes, and an edge stays the steepest tile around it.
constexpr float least_ramp = 44;
constexpr float steepening = 1.2F;
constexpr float most_ramp = 150;
// Below this steepness a tile's own direction is mostly noise; it leans towards light from the top
// left instead, the same on every flat tile, like a bevel.
constexpr float steady_ramp = 8;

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

// The tile's own ramp keeps its colours, steepened, and a grey ramp along the direction in which it
// grows lighter brings it to the length that makes it stand out. Stretching each channel instead
// would blow a faint change of hue up into a coloured cast.
Ramp faceted(const Ramp& ramp) {
  const cv::Vec2f lighter(luma_of(ramp.across), luma_of(ramp.down));
  const float length = std::hypot(lighter[0], lighter[1]);
  const float wanted = std::min(least_ramp + steepening * length, most_ramp);
  const float own = std::min(length / steady_ramp, 1.0F);
  // Flat tiles grow darker towards the bottom right, split evenly between the two directions.
  const cv::Vec2f lean = cv::Vec2f::all(-1 / std::sqrt(2.0F));
  const cv::Vec2f direction = length > 0 ? own * lighter / length + (1 - own) * lean : lean;
  const cv::Vec2f grey = direction * std::max(wanted - steepening * length, 0.0F);
  return {ramp.mean, ramp.across * steepening + cv::Vec3f::all(grey[0]),
          ramp.down * steepening + cv::Vec3f::all(grey[1])};
}

void shade(cv::Mat3b tile, const Ramp& ramp) {
  const Ramp facet = faceted(ramp);
  for (int y = 0; y < tile.rows; ++y) {
    const cv::Vec3f middle = facet.mean + facet.down * position_of(y, tile.rows);
    for (int x = 0; x < tile.cols; ++x)
      tile(y, x) = middle + facet.across * position_of(x, tile.cols);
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
