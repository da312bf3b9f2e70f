#pragma once

#include "runtime/table.h"

namespace quorle::compositions {

Family plain_filters_family();

}  // namespace quorle::compositions
