#pragma once

#include "runtime/table.h"

namespace quorle::filters {

Family smoothing_family();
Family pencil_family();
Family line_sketch_family();
Family lines_family();

}  // namespace quorle::filters
