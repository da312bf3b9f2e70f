// Quorle: the table of effects, and running one of them.
#pragma once

#include <string_view>

#include "host/error.h"
#include "runtime/run.h"
#include "runtime/table.h"

namespace quorle {

// The library's own version, and those of the primitive set and of the trained networks that it is
// written against.
inline constexpr int version = 275;
inline constexpr int version_CV = 274;
inline constexpr int version_TRAIN_NN = 2;

const EffectTable& fx();

// Runs the named effect on the calling thread, with the assets of that thread's host. Returns the
// names of the parameters that the effect asked about. Every failure is an `Error` whose message
// begins with the effect's name.
Names run(std::string_view effect, Parameters parameters);

}  // namespace quorle
