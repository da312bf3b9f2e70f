// The photo within itself, ever smaller.
#include <algorithm>
#include <cmath>

#include "compositions/composition.h"
#include "compositions/families.h"

namespace quorle::compositions {
namespace {

// Lays `copy` on the canvas, turned clockwise about its own centre and cut to its own size.
void lay_turned(Image copy, double angle, Image canvas, Point at) {
  const ImageScope temporaries;
  const Image turned = host::clone_image(copy);
  host::rotate_in_place(turned, turned, -angle, host::Extent::own_size);
  host::overlayTo(turned, canvas, rect_of(host::size_of(turned)), at);
}

void recursion_horizontal() {
  compose_photo([](const Pass& pass) {
    const auto [width, height] = pass.size;
    const Image copy = host::clone_image(pass.photo);
    const Image canvas = host::clone_image(pass.photo);
    pass.start_work();
    int step = 0;
    bool vanished = false;
    repeat(count("steps"), [&] {
      if (vanished) return;
      const double share = ++step / number("steps");
      const Size lost = pass.size * (share * (1 - number("zoom")));
      const Size size{width - lost.width, height - lost.height};
      const Point at{std::clamp(lost.width / 2 + step * number("offsetx"), 0.0, width),
                     std::clamp(lost.height / 2 + step * number("offsety"), 0.0, height)};
      // The size and the drift change by the same amount every step, so once a copy has no size or
      // lies past the canvas's edge, every later one does too.
      vanished = size.width <= 0 || size.height <= 0 || at.x >= width || at.y >= height;
      if (vanished) return;
      host::resize(copy, copy, size);
      lay_turned(copy, share * number("angle"), canvas, at);
    });
    return canvas;
  });
}

void recursion_square() {
  constexpr double quarter_diagonal = 0.3535;
  compose_photo([](const Pass& pass) {
    const Image copy = square_of(pass.photo);
    const Image canvas = host::clone_image(copy);
    const double side = pass.size.shorter();
    pass.start_work();
    int step = 0;
    double lost = 0;
    repeat(count("steps"), [&] {
      // Every other step shrinks the copy to the square inscribed in its turned self.
      const bool shrinks = ++step % 2 == 0;
      if (shrinks) {
        const double n = host::get_h(copy);
        lost += 2 * (n * quarter_diagonal - (4 * n * quarter_diagonal - n) / 2);
      }
      if (lost >= side) return;
      if (shrinks) host::resize(copy, copy, {side - lost, side - lost});
      lay_turned(copy, 45.0 * step, canvas, {lost / 2, lost / 2});
    });
    return canvas;
  });
}

// The far end of a tunnel in a square of `side`.
Rect tunnel_window(double side, double window_side) {
  const double spare = (side - window_side) / 2;
  return {spare + spare * number("offsetx"), spare + spare * number("offsety"), window_side,
          window_side};
}

// Scales `picture` to the window, in place, and draws it there.
void fill_window(Image picture, Image canvas, Rect window) {
  host::resize(picture, picture, window.size());
  host::copyTo(picture, canvas, rect_of(window.size()), window.origin());
}

// A new image: four walls of `square` that run from its outline to the window.
Image tunnel_walls(Image square, Rect window) {
  constexpr double overlap = 2;
  constexpr double thinnest_wall = 0.01;
  const double side = host::get_w(square);
  const double left = window.x;
  const double top = window.y;
  const double right = left + window.width;
  const double bottom = top + window.height;

  // Rounding may leave a sliver of this window beside the next level, so it must not be black.
  const Image walls = host::create_image({side, side});
  const ImageScope temporaries;
  fill_window(host::clone_image(square), walls, window);

  // A window at the square's very edge leaves no wall there. The bleed closes the mitres, where
  // two smooth edges would let a dark line through.
  const auto wall = [&](double depth, Quad quad) {
    if (std::abs(depth) < thinnest_wall) return;
    host::perspective(square, walls, quad_of({side, side}), quad, {.bleed = 1});
  };
  const double floor_end = bottom - overlap;
  const double right_end = right - overlap;
  wall(left, {{0, 0}, {left, top}, {0, side}, {left, bottom}});
  wall(top, {{0, 0}, {side, 0}, {left, top}, {right, top}});
  wall(side - floor_end, {{left, floor_end}, {right, floor_end}, {0, side}, {side, side}});
  wall(side - right_end, {{right_end, top}, {side, 0}, {right_end, bottom}, {side, side}});
  return walls;
}

void persp1454() {
  compose_photo([](const Pass& pass) {
    const Image square = square_of(pass.photo, number("offset"));
    const double side = pass.size.shorter();
    const double stretch = number("stretch");
    if (stretch <= 1) reject("stretch", "must be above 1");
    pass.start_work();
    Rect window = tunnel_window(side, side / stretch);
    const Image walls = tunnel_walls(square, window);
    const Image tunnel = host::clone_image(walls);
    for (int level = 2, levels = count("steps"); level <= levels && window.width > 1; ++level) {
      fill_window(walls, tunnel, window);
      window = tunnel_window(side, window.width / stretch);
    }
    if (window.width > 1) fill_window(square, tunnel, window);
    return tunnel;
  });
}

constexpr Entry entries[] = {
    {"recursion_horizontal", "ever smaller copies, each turned a little further",
     recursion_horizontal},
    {"recursion_square", "squares inscribed in one another", recursion_square},
    {"persp1454", "a tunnel whose walls are the photo", persp1454},
};

}  // namespace

Family recursions_family() { return {"recursions", entries}; }

}  // namespace quorle::compositions
