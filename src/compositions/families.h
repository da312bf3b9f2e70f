#pragma once

#include "runtime/table.h"

namespace quorle::compositions {}  // namespace quorle::compositions
