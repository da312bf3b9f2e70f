#pragma once

#include "runtime/table.h"

namespace quorle::scenes {

Family stencil_family();
Family glass_family();
Family displaced_family();
Family styled_family();
Family overlay_family();
Family framed_family();
Family warped_family();
Family window_family();
Family sketch_window_family();
Family stamp_family();
Family layered_family();
Family photo_filter_family();

}  // namespace quorle::scenes
