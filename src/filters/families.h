#pragma once

#include "runtime/table.h"

namespace quorle::filters {

Family smoothing_family();

}  // namespace quorle::filters
