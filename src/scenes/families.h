#pragma once

#include "runtime/table.h"

namespace quorle::scenes {}  // namespace quorle::scenes
