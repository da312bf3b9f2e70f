// Enlarging by doublings that keep edges clean.
#include <algorithm>
#include <cmath>
#include <utility>

#include "host/upscale.h"
#include "pipeline/families.h"
#include "runtime/recipe.h"

namespace quorle::pipeline {
namespace {

int tiles_a_side(Size size) {
  const double megapixels = size.width * size.height / 1e6;
  if (megapixels < 1) return 1;
  if (megapixels < 4) return 2;
  return megapixels < 9 ? 3 : 4;
}

// The rectangle widened by `margin`, as far as an image of that size reaches.
Rect widened(Rect rect, double margin, Size image) {
  const Point from{std::max(rect.x - margin, 0.0), std::max(rect.y - margin, 0.0)};
  return rect_at(from, {std::min(rect.x + rect.width + margin, image.width) - from.x,
                        std::min(rect.y + rect.height + margin, image.height) - from.y});
}

// A tile is enlarged with the few pixels around it that bear on it, so no seam can show.
void enlarge_tile(Image source, Image result, Rect tile) {
  const ImageScope temporaries;
  const Rect cut = widened(tile, host::dcci_reach, host::size_of(source));
  const Image buffer = host::clone_image(source);
  host::trim(source, buffer, cut);
  host::dcci2x(buffer, buffer);
  host::copyTo(buffer, result,
               rect_at({2 * (tile.x - cut.x), 2 * (tile.y - cut.y)}, tile.size() * 2),
               {2 * tile.x, 2 * tile.y});
}

// Overwrites `result`, which has twice the source's size.
void dcci2x_wrapper(Image source, Image result) {
  const Size size = host::size_of(source);
  const int grid = tiles_a_side(size);
  if (grid == 1) return host::dcci2x(source, result);

  const Stage whole(1.0);
  const Size tile{std::ceil(size.width / grid), std::ceil(size.height / grid)};
  for (int row = 0; row < grid; ++row) {
    for (int column = 0; column < grid; ++column) {
      const Stage stage((row + 1.0) * (column + 1) / (grid * grid));
      enlarge_tile(source, result,
                   widened(rect_at({tile.width * column, tile.height * row}, tile), 0, size));
    }
  }
}

void dcci() {
  const Stage whole(1.0);
  const Image photo = host::load_image(photo_asset);
  Image result = host::clone_image(photo);
  const double upscale = number_or("upscale", 0);
  for (int doubling = 1; doubling <= upscale && upscale < 4; ++doubling) {
    const Stage share(1 / upscale);
    const Stage stage(0.1);
    const Image smaller = std::exchange(result, host::create_image(host::size_of(result) * 2));
    stage.next(0.9);
    dcci2x_wrapper(smaller, result);
    host::del_image(smaller);
  }
  // The video size rule would undo the work, so it does not apply.
  mask_step(photo, result);
  host::save_image(result, result_asset);
}

constexpr Entry entries[] = {
    {"dcci", "the photo enlarged 2, 4 or 8 times, with clean diagonals", dcci},
};

}  // namespace

Family upscaling_family() { return {"upscaling", entries}; }

}  // namespace quorle::pipeline
