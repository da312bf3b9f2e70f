// Flat shapes and ramps. All draw on the image; what they paint on four channels is opaque.
#pragma once

#include "host/image.h"

namespace quorle::host {

void fill(Image image, Colour colour);

// Filled shapes; the disc and the triangle have smooth edges.
void draw_rect(Image image, Rect rect, Colour colour);
void draw_circle(Image image, Point centre, double radius, Colour colour);
void draw_triangle(Image image, Point a, Point b, Point c, Colour colour);

// The way a ramp runs, by its angle in degrees.
enum class Ramp { downwards = 0, rightwards = 90 };

// Paints the whole image with a linear ramp from `from` to `to`.
void fill_gradient(Image image, Colour from, Colour to, Ramp direction);

// Multiplies `rect` of an 8-bit mask by a linear ramp / 255. Opposite ramps are exact complements,
// so the masks of overlapping tiles sum to full weight even where their bands cross.
void fill_gradient_rect(Image mask, Colour from, Colour to, Ramp direction, Rect rect);

}  // namespace quorle::host
