// Showing the untouched photo together with the finished picture.
#pragma once

#include <optional>

#include "host/image.h"

namespace quorle::pipeline {

enum class View {
  off,
  inset,      // the photo as a thumbnail in the bottom-left corner
  split,      // the photo left of a vertical cut
  juxtapose,  // the two stacked if they are wider than tall, else side by side; the result grows
};

// The view that `bf_val` names; anything else is off.
View view_parameter();

// Draws the view on `result`, which has the photo's size; `photo` and `style` are used up. The
// intensity, 0.25 when absent, is the inset's share of the width and half the split's. Above 0.5
// photo and result change places, and it counts from there.
void before_and_after(Image photo, Image result, std::optional<Image> style, View view,
                      std::optional<double> intensity);

}  // namespace quorle::pipeline
