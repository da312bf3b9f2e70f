#pragma once

#include "runtime/table.h"

namespace quorle::pipeline {}  // namespace quorle::pipeline
