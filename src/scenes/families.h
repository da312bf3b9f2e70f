/*
 * Declares the functions that hand out the scene families, so that a caller can gather them
 * without seeing the code of any scene.
 */
#pragma once

#include "runtime/table.h"

namespace quorle::scenes {

Family stencil_scenes_family();
Family glass_scenes_family();
Family displaced_scenes_family();
Family styled_scenes_family();
Family overlay_scenes_family();
Family framed_scenes_family();
Family warped_scenes_family();
Family window_scenes_family();
Family sketch_window_scenes_family();
Family stamp_scenes_family();
Family layered_scenes_family();
Family photo_filters_family();

}  // namespace quorle::scenes
