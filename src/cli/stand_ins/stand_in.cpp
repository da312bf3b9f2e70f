/*
 * Finds a painter by its exact name in the tables of all the painter groups and lets it draw the
 * commission.
 */
#include "cli/stand_ins/stand_in.h"

#include "cli/stand_ins/painters.h"
#include "host/error.h"

namespace quorle::cli {

cv::Mat paint_stand_in(std::string_view painter, const Commission& commission) {
  // clang-format off
  const Painters all[] = {
      brush_painters(),
      dressing_painters(),
      height_map_painters(),
      lookup_painters(),
      network_painters(),
      old_print_painters(),
      overlay_painters(),
      pebble_painters(),
      photo_painters(),
      picture_frame_painters(),
      scene_painters(),
      shape_mask_painters(),
      sprite_painters(),
      sticker_painters(),
      surface_painters(),
      tile_painters(),
      veil_painters(),
  };
  // clang-format on
  for (const Painters painters : all) {
    for (const Painter& candidate : painters) {
      // The first match wins, even if it returns an empty picture, which means that the asset
      // stays missing.
      if (candidate.name == painter) return candidate.paint(commission);
    }
  }
  // Reached when no table holds the name.
  throw Error(concat("no painter \"", painter, "\" stands in for \"", commission.asset, "\""));
}

}  // namespace quorle::cli
