/*
 * Declares functions that each hand back one family of effects.
 */
#pragma once

#include "runtime/table.h"

namespace quorle {

Family templates_family();
Family painting_family();

}  // namespace quorle
