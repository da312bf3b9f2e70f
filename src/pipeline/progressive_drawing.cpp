// A drawing that grows, stored after every batch of steps.
#include "host/progressive_drawing.h"

#include "pipeline/families.h"
#include "runtime/recipe.h"

namespace quorle::pipeline {
namespace {

constexpr int steps_per_batch = 10;
// Only the first batch's progress depends on this guess: 10 of 1000 steps is 0.01. From then on
// the host's own answer is used.
constexpr int steps_assumed_at_first = 1000;

// Each working buffer is a clone of its own, so drawing into one leaves the others unchanged, and
// the picture keeps its colours when the grey version is made.
host::DrawingBuffers load_buffers() {
  const Stage stage(0.1);
  const Image picture = host::load_image("image");
  const Image grey_picture = host::clone_image(picture);
  host::convert_rgb_to_bw(grey_picture, grey_picture);
  return {.picture = picture,
          .background = host::load_image("fondo"),
          .untouched = host::clone_image(picture),
          .draft = host::clone_image(picture),
          .outer = host::clone_image(picture),
          .edges = host::clone_image(grey_picture),
          .grey = grey_picture};
}

void ptl() {
  const Stage whole(1.0);
  const host::DrawingBuffers buffers = load_buffers();
  for (int steps_left = steps_assumed_at_first; steps_left > 0;) {
    // A batch takes its share of the steps still left, not of the total: with 200 left, 10 steps
    // are 0.05.
    const Stage batch(1.0 * steps_per_batch / steps_left);
    steps_left = host::ptl(buffers, steps_per_batch);
    // Saving masks and may resize the image in place, so a copy is stored and the next batch
    // continues on the unaltered draft.
    const Image copy = host::clone_image(buffers.draft);
    save_asset(buffers.picture, copy);
    host::del_image(copy);
  }
}

constexpr Entry entries[] = {
    {"ptl", "a drawing that grows from outlines to colour, stored stage by stage", ptl},
};

}  // namespace

Family progressive_drawing_family() { return {"progressive_drawing", entries}; }

}  // namespace quorle::pipeline
