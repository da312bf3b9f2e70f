#pragma once

#include "runtime/table.h"

namespace quorle::scenes {

Family stencil_family();
Family glass_family();
Family window_family();

}  // namespace quorle::scenes
