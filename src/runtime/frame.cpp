/*
 * Runs an effect once per frame and frees the images of each pass before the next begins. The
 * photo filters build on that loop: they load, call the worker and save, while the plan decides
 * where the progress stages change. The tileable form only wraps the worker.
 */
#include "runtime/frame.h"

#include "runtime/assets.h"
#include "runtime/parameters.h"
#include "runtime/scopes.h"

namespace quorle {

void run_frame(const std::function<void()>& pass) {
  const Stage whole(1.0);
  if (!has("frames")) set_number("frames", 1);
  // The count is rounded down, so a `frames` below 1 runs no pass.
  repeat(count("frames"), [&] {
    const ImageScope images_of_the_pass;
    pass();
  });
}

void filter_photo(Plan plan, const Worker& work) {
  run_frame([&] {
    const Stage stage(plan == Plan::no_load_stage ? 0.80 : 0.10);
    if (plan == Plan::single_stage) stage.next(0.90);
    if (plan == Plan::two_stage) stage.next(0.80);
    const auto [result, photo] = load_asset(photo_asset);
    if (plan == Plan::three_stage) stage.next(0.80);
    work(photo, result);
    if (plan != Plan::single_stage) stage.next(0.10);
    save_asset(photo, result);
  });
}

void filter_tileable(Plan plan, const Worker& worker, Tiles tiles) {
  filter_photo(plan,
               [&](Image photo, Image result) { whole_or_tiled(worker, photo, result, tiles); });
}

}  // namespace quorle
