/*
 * Crops a picture to a window and draws it into four-cornered areas of a template. The crop is
 * worked out in `window_in`, taken by `cut_window_size`, and reached by scenes through
 * `cut_window` or `staged_window`; `quad_in` and `warp_into` then place the result. Cutting
 * releases the picture it is given, while `auto_perspective` leaves its source alive, so one
 * window can fill several quads.
 */
#include "scenes/window.h"

#include <algorithm>

#include "host/warp.h"

namespace quorle::scenes {

Rect window_in(Size source, Size window, Point shift, double zoom) {
  Size size = window / zoom;
  // The fallback drops the zoom and keeps only the window's proportions: at zoom 1, a 900 x 450
  // window on an 800 x 600 source becomes 600 x 300.
  if (source.width < size.width || source.height < size.height) {
    const double side = source.shorter();
    size = window.width < window.height ? Size{side * window.width / window.height, side}
                                        : Size{side, side * window.height / window.width};
  }
  // For a whole of 1000, a part of 600 and a shift of 0.5, the start is 200 + 100 = 300; a shift
  // of 1 just reaches the limit of 400.
  const auto offset = [](double whole, double part, double fifths) {
    return std::min(std::max((whole - part) / 2 + fifths * whole / 5, 0.0), whole - part);
  };
  return rect_at(
      {offset(source.width, size.width, shift.x), offset(source.height, size.height, shift.y)},
      size);
}

Image cut_window_size(Image source, Size window, Point shift, double zoom) {
  const Image cut = host::clone_image(source);
  host::trim(source, cut, window_in(host::size_of(source), window, shift, zoom));
  // The size and the pixels are both read from the source above, so its release comes last.
  host::del_image(source);
  return cut;
}

Point following_shift() {
  const Point shift = user_shift();
  return {-shift.x, -shift.y};
}

Image cut_window(const Scene& scene, Image source, Size hd_window, Point shift) {
  return cut_window_size(source, scene.scaled(hd_window), shift, positive("zoom"));
}

Image staged_window(const Scene& scene, Size hd_window, Point shift) {
  scene.stage.next(0.10);
  // This spends `scene.photo`, so a scene can call this function only once.
  const Image window = cut_window(scene, scene.photo, hd_window, shift);
  scene.stage.next(0.50);
  return window;
}

Quad quad_in(Resolution resolution, const Quad& hd_quad, double widening, Point shift) {
  constexpr double shift_scale = 300;
  const double factor = class_factors[resolution];
  const double out = widening / 100;
  // The shift is added after the widening and before the class factor. With widening 1 and shift.x
  // 0.5, a top-right corner at (1000, 500) becomes (1160, 495), which is then scaled.
  const auto corner = [&](Point hd, double out_x, double out_y) {
    return Point{(hd.x + out_x * hd.x + shift.x * shift_scale) * factor,
                 (hd.y + out_y * hd.y + shift.y * shift_scale) * factor};
  };
  return {corner(hd_quad.top_left, -out, -out), corner(hd_quad.top_right, out, -out),
          corner(hd_quad.bottom_left, -out, out), corner(hd_quad.bottom_right, out, out)};
}

void auto_perspective(Image source, Image destination, Resolution resolution, const Quad& hd_quad,
                      double widening, Point shift) {
  warp_into(source, destination, quad_in(resolution, hd_quad, widening, shift));
}

Image warp_onto_canvas(const Scene& scene, Image source, std::span<const Quad> hd_quads,
                       double widening) {
  const Image canvas = scene.new_canvas();
  for (const Quad& quad : hd_quads) {
    auto_perspective(source, canvas, scene.resolution, quad, widening);
  }
  return canvas;
}

Layer warp_window(const Scene& scene, const Subject& subject, Size hd_window, const Quad& hd_quad,
                  double widening) {
  const auto warped_onto = [&](Image canvas, Image image) {
    const Image window = cut_window(scene, image, hd_window);
    auto_perspective(window, canvas, scene.resolution, hd_quad, widening);
    host::del_image(window);
    return canvas;
  };
  const Image canvas = warped_onto(scene.new_canvas(), subject.photo);
  // Photo and mask get the same window and quad, so equally large ones stay aligned.
  if (!subject.mask) return {canvas};
  return {canvas, warped_onto(scene.new_grey_canvas(), *subject.mask)};
}

void warp_into(Image source, Image destination, const Quad& quad) {
  host::perspective(source, destination, quad_of(host::size_of(source)), quad);
}

void move_piece(const Scene& scene, Image source, Image destination,
                const quads::LoosePiece& piece) {
  const ImageScope temporaries;
  // Trimming happens in place, so it needs a copy: `source` may also be `destination`.
  const Image lifted = host::clone_image(source);
  host::trim(lifted, lifted, scene.scaled(piece.from));
  warp_into(lifted, destination, scene.scaled(piece.to));
}

}  // namespace quorle::scenes
