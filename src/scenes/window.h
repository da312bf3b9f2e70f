// Cutting a window out of the photo, and warping pictures into quads of the template.
#pragma once

#include <span>

#include "scenes/placement.h"
#include "scenes/quads.h"

namespace quorle::scenes {

// The part of a source that a window shows: `window` divided by `zoom`, in the middle of the source
// and then moved by `shift` fifths of its size, never past an edge. A window that is too large gets
// the source's shorter side as its longer one.
Rect window_in(Size source, Size window, Point shift, double zoom);

// A new image of that part, at the source's own scale. The source is released.
Image cut_window_size(Image source, Size window, Point shift, double zoom);

// The user's shift negated: the window moves against it, so that what it shows moves with it.
Point following_shift();

// `cut_window_size` with a window in "hd" template pixels and the user's `zoom`.
Image cut_window(const Scene& scene, Image source, Size hd_window, Point shift = following_shift());

// Cuts the window in a stage of its own, and opens the stage of the scene's main work.
Image staged_window(const Scene& scene, Size hd_window, Point shift = following_shift());

// What takes a quad from "hd" to each class, whatever the scene's size table says.
inline constexpr PerResolution<double> class_factors{1, 1024.0 / 1920, 700.0 / 1920, 350.0 / 1920};

// An "hd" quad in the pixels of a class. Each corner moves outwards by `widening` percent of its
// distance from the template's origin, and all of them by `shift` times 300 "hd" pixels.
Quad quad_in(Resolution resolution, const Quad& hd_quad, double widening, Point shift);

// Draws all of `source` in that quad of `destination`.
void auto_perspective(Image source, Image destination, Resolution resolution, const Quad& hd_quad,
                      double widening, Point shift = no_shift);

// The widening that keeps a quad's edges under the template's frames.
inline constexpr double usual_widening = 1;
inline constexpr double no_widening = 0;

// A new canvas with the source in each quad; a later one covers an earlier one.
Image warp_onto_canvas(const Scene& scene, Image source, std::span<const Quad> hd_quads,
                       double widening = usual_widening);
inline Image warp_onto_canvas(const Scene& scene, Image source, const Quad& hd_quad,
                              double widening = usual_widening) {
  return warp_onto_canvas(scene, source, {&hd_quad, 1}, widening);
}

// Cuts the same window from photo and mask and warps each onto a new canvas, releasing both.
Layer warp_window(const Scene& scene, const Subject& subject, Size hd_window, const Quad& hd_quad,
                  double widening = usual_widening);

// Draws all of `source` in a quad that is given in the destination's own pixels.
void warp_into(Image source, Image destination, const Quad& quad);

// Copies the piece out of one canvas and warps it onto another, or onto the same.
void move_piece(const Scene& scene, Image source, Image destination,
                const quads::LoosePiece& piece);

}  // namespace quorle::scenes
