// Sizing the subject and pasting it flat at an anchor of the template.
#pragma once

#include "scenes/cut_out.h"

namespace quorle::scenes {

// The side of the photo that is brought to the base: the shorter one covers a square base, the
// longer one fits inside it. Of a square photo it is the height.
enum class Fit { shorter_side, longer_side };

// The photo's size when that side is `zoom` times the base's along the same axis. Not rounded.
Size setup_resize(Size base, double zoom, Size photo, Fit fit);

// Scales photo and mask to `size`; and to what `setup_resize` makes of the base and `zoom`.
void resize_subject(const Subject& subject, Size size);
void fit_subject(const Subject& subject, Size base, Fit fit = Fit::shorter_side);

struct Placement {
  Point paste;   // on the canvas
  Rect visible;  // the part of the photo that goes there

  constexpr bool operator==(const Placement&) const = default;
};

// Where a photo lands whose top-left corner is at `anchor`, moved by `shift` fifths of its own
// size. A line of it always stays on the canvas. One that spans the canvas from its near edge is
// copied a column or a row short; that is deliberate, since applications may rely on it.
Placement setup_location(Size photo, Size canvas, Point shift, Point anchor);

// `centerh` and `centerv`.
Point user_shift();
inline constexpr Point no_shift{};

// Which point of the photo, in fractions of its size, is put on which point of the canvas.
struct Anchor {
  Point on_canvas;
  Point of_photo;

  constexpr Point corner(Size photo) const {
    return {on_canvas.x - photo.width * of_photo.x, on_canvas.y - photo.height * of_photo.y};
  }
};

constexpr Anchor centred_on(Point point) { return {point, {0.5, 0.5}}; }
constexpr Anchor standing_on(Point point) { return {point, {0.5, 1}}; }
constexpr Anchor hanging_from(Point point) { return {point, {0.5, 0}}; }
constexpr Anchor corner_at(Point point) { return {point, {0, 0}}; }

// What counts as the subject when there is no mask.
enum class Unmasked {
  no_alpha,            // nothing: the layer gets no alpha canvas
  white_rectangle,     // the whole photo
  thresholded_canvas,  // whatever is not black
};

// Pastes photo and mask on new canvases and releases both.
Layer paste(const Scene& scene, const Subject& subject, Anchor anchor,
            Unmasked unmasked = Unmasked::no_alpha, Point shift = user_shift());

// A new grey image that is white where the canvas is not black.
Image thresholded_canvas(Image canvas);

}  // namespace quorle::scenes
