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

// Overwrites `result`, which has twice the source's size.
void dcci2x_wrapper(Image source, Image result) {
  const Size size = host::size_of(source);
  const int grid = tiles_a_side(size);
  if (grid == 1) return host::dcci2x(source, result);

  const Stage whole(1.0);
  const Size tile{std::ceil(size.width / grid), std::ceil(size.height / grid)};
  const ImageScope buffers;
  const Image piece = host::clone_image(source);
  const Image enlarged = host::clone_image(source);
  for (int row = 0; row < grid; ++row) {
    for (int column = 0; column < grid; ++column) {
      const Stage stage((row + 1.0) * (column + 1) / (grid * grid));
      // The last tiles are cut to what is left, so that nothing foreign bleeds into their edge.
      const Point at{tile.width * column, tile.height * row};
      const Size cut{std::min(tile.width, size.width - at.x),
                     std::min(tile.height, size.height - at.y)};
      if (cut.shorter() <= 0) continue;
      host::trim(source, piece, rect_at(at, cut));
      host::dcci2x(piece, enlarged);
      host::copyTo(enlarged, result, rect_of(cut * 2), {2 * at.x, 2 * at.y});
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
