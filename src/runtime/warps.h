#pragma once

#include <string_view>

#include "host/error.h"
#include "host/liquify.h"
#include "runtime/parameters.h"

namespace quorle {

// The warp mode with that code, which comes from the parameter `name`.
inline host::WarpMode warp_mode(double code, std::string_view name) {
  using enum host::WarpMode;
  for (const host::WarpMode mode : {push, grow, shrink, swirl}) {
    if (code == static_cast<int>(mode)) return mode;
  }
  reject(name, concat("gives the warp mode ", code,
                      "; the choices are 0 (push), 1 (grow), 2 (shrink), 3 (swirl)"));
}

}  // namespace quorle
