// Each file of painters lists its own.
#pragma once

#include "cli/stand_ins/stand_in.h"

namespace quorle::cli {

// The tables themselves sit in unnamed namespaces, so these functions are the way to reach them
// from another source file. A new table needs its own declaration here.
Painters dressing_painters();
Painters height_map_painters();
Painters shape_mask_painters();
Painters lookup_painters();
Painters pebble_painters();
Painters veil_painters();
Painters picture_frame_painters();
Painters network_painters();
Painters old_print_painters();
Painters photo_painters();
Painters tile_painters();
Painters brush_painters();
Painters sprite_painters();
Painters scene_painters();
Painters sticker_painters();
Painters surface_painters();
Painters overlay_painters();

}  // namespace quorle::cli
