// One local warp, placed and sized in percent of the photo.
#include "filters/families.h"
#include "runtime/recipe.h"
#include "runtime/warps.h"

namespace quorle::filters {
namespace {

void liquify() {
  run_frame([] {
    const auto [result, photo] = load_asset(photo_asset);
    const Size size = host::size_of(photo);
    {
      const Stage stage(0.15);
      // Positions are percentages of their own side, while radius and strength are measured on the
      // shorter one, which keeps the spot round and its size alike in portrait and landscape. On a
      // photo of 4000 by 3000, `source_x` 50 lies at 2000 and a radius of 20 is 600 pixels.
      host::liquify(photo, result,
                    {.mode = warp_mode(number("mode"), "mode"),
                     .centre = {number("source_x") * size.width / 100,
                                number("source_y") * size.height / 100},
                     .radius = positive("radius") * size.shorter() / 100,
                     .direction = number("direction"),
                     .strength = number("intensity") * size.shorter() / 100});
    }
    save_in_stages(photo, result);
  });
}

constexpr Entry entries[] = {
    {"liquify", "one spot pushed (mode 0), grown (1), shrunk (2) or swirled (3)", liquify},
};

}  // namespace

Family liquify_family() { return {"liquify", entries}; }

}  // namespace quorle::filters
