// What the compositions share: their skeleton, and a few steps.
#pragma once

#include <functional>

#include "host/warp.h"
#include "runtime/recipe.h"

namespace quorle::compositions {

// One pass of a composition. It begins in the load stage, which also holds its preparations.
struct Pass {
  Image photo;  // as loaded; a recipe leaves it untouched
  Size size;    // the photo's
  const Stage& stage;

  void start_work() const { stage.next(0.80); }
};

// In every pass: loads the photo, and stores the picture that `build` returns, by the video size
// rule. The mask step is up to `build`.
void compose_photo(const std::function<Image(const Pass&)>& build);

// The same for a filter: `work` gets the photo and a copy as the result, and the mask step is part
// of the work stage.
void filter_subject(const Worker& work);

// A new image: the largest square in `image`. `offset` moves it along the longer side, from -1 at
// the start to 1 at the end.
Image square_of(Image image, double offset = 0);

// The corners `dx0`, `dy0` to `dx3`, `dy3`, which are fractions of `size`.
Quad quad_parameters(Size size);

// How the parameter `mirror` asks for copies to be laid.
host::Repeat repeat_parameter();

// The painting filter's diffusion with `rho` and `sigma` in each other's place, as some recipes
// have it.
host::Diffusion swapped_diffusion();

// Draws all of `source` on `destination`.
void paste(Image source, Image destination, Point at);

}  // namespace quorle::compositions
