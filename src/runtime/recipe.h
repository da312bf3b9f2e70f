// The vocabulary of a recipe: the runtime and the general primitives.
#pragma once

// IWYU pragma: begin_exports
#include "host/arithmetic.h"
#include "host/blend.h"
#include "host/convert.h"
#include "host/draw.h"
#include "host/geometry.h"
#include "host/image.h"
#include "host/levels.h"
#include "host/run.h"
#include "runtime/assets.h"
#include "runtime/frame.h"
#include "runtime/parameters.h"
#include "runtime/scopes.h"
#include "runtime/steps.h"
#include "runtime/table.h"
#include "runtime/tiling.h"
// IWYU pragma: end_exports
