// The photo in space: tilted, on a cube, or standing on a reflecting floor.
#include "compositions/composition.h"
#include "compositions/families.h"
#include "compositions/frames.h"
#include "host/print.h"
#include "host/smooth.h"

namespace quorle::compositions {
namespace {

void persp() {
  compose_photo([](const Pass& pass) {
    const Image square = square_of(pass.photo, number("offset"));
    const Size size = host::size_of(square);
    pass.start_work();
    host::perspective(square, square, quad_of(size), quad_parameters(size), {.colour = colour(0)});
    return square;
  });
}

// In fractions of the side. Shared corners differ a little, so that the faces overlap.
constexpr Quad cube_faces[] = {
    {{0.12, 0.41}, {0.39, 0.05}, {0.176, 0.815}, {0.538, 0.461}},
    {{0.536, 0.45}, {0.946, 0.605}, {0.175, 0.815}, {0.588, 0.869}},
    {{0.389, 0.05}, {0.746, 0.25}, {0.536, 0.462}, {0.946, 0.609}},
};

void cube() {
  compose_photo([](const Pass& pass) {
    const Image picture = has("frame_first") ? framed_copy(pass.photo) : pass.photo;
    const Image square = square_of(picture, number("offset"));
    const Size size = host::size_of(square);
    const Image canvas = flat_image(size, colour(0));
    pass.start_work();
    const auto at = [&](Point p) { return Point{p.x * size.width, p.y * size.height}; };
    for (const auto& [a, b, c, d] : cube_faces) {
      // On a small cube the overlap is less than a pixel, and the ground would show in the joins.
      host::perspective(square, canvas, quad_of(size), {at(a), at(b), at(c), at(d)},
                        {.bleed = 0.5});
    }
    return canvas;
  });
}

// A new image with an alpha: the bottom `shadow_height` of the picture, upside down.
Image reflection_of(Image picture) {
  const Size size = host::size_of(picture);
  const Image strip = host::clone_image(picture);
  host::flip(strip, strip, host::Flip::top_bottom);
  host::trim(strip, strip, rect_of({size.width, size.height * positive("shadow_height")}));
  host::convert_rgb_to_rgba(strip, strip);
  return strip;
}

// A new image on colour 0: the picture, a gap, and the reflection.
Image above_reflection(Image picture, double gap, Image reflection) {
  const Size size = host::size_of(picture);
  const Image canvas =
      flat_image({size.width, size.height * (1 + number("shadow_height")) + gap}, colour(0));
  paste(picture, canvas, {0, 0});
  host::overlayTo(reflection, canvas, rect_of(host::size_of(reflection)), {0, size.height + gap});
  return canvas;
}

// Draws the canvas so that the photo at its top turns away: the left edge moves to `left`, and the
// right edge loses `inset` at each end.
void turn_away(Image canvas, Size photo, double inset, Image target) {
  // The right edge of a tiny photo would vanish, or turn over.
  if (2 * inset >= photo.height) inset = photo.height / 4;
  const auto [width, height] = photo;
  const double left = width * number("left");
  host::perspective(canvas, target, quad_of(photo),
                    {{left, 0}, {width, inset}, {left, height}, {width, height - inset}});
}

void reflect3d() {
  constexpr double gap = 10;
  constexpr double inset = 35;
  compose_photo([](const Pass& pass) {
    const Image picture = host::clone_image(pass.photo);
    if (has("thresh")) host::dither(pass.photo, picture, number("thresh"));
    pass.start_work();
    const Image reflection = reflection_of(picture);
    host::fill_channel_gradient(reflection, host::alpha_channel, 255, 0);
    const Image canvas = above_reflection(picture, gap, reflection);

    // A soft shadow to the left of the photo's foot.
    const Image target = flat_image(host::size_of(canvas), colour(0));
    const Point foot{pass.size.width * number("left"), pass.size.height};
    host::draw_triangle(target, {0, foot.y - inset}, {foot.x, foot.y - inset}, foot, grey(188));
    host::blur(target, target, 3);
    turn_away(canvas, pass.size, inset, target);
    return target;
  });
}

void persp408() {
  constexpr double gap = 2;
  constexpr double inset = 10;
  compose_photo([](const Pass& pass) {
    pass.start_work();
    const Image reflection = reflection_of(pass.photo);
    host::fill_channel(reflection, host::alpha_channel, number("alpha"));
    const Image canvas = above_reflection(pass.photo, gap, reflection);
    const Image target = flat_image(host::size_of(canvas), colour(0));
    turn_away(canvas, pass.size, inset, target);
    return target;
  });
}

constexpr Entry entries[] = {
    {"persp", "the photo's square with its corners moved freely", persp},
    {"cube", "the photo on three faces of a cube", cube},
    {"reflect3d", "the photo standing on a floor, with a fading reflection", reflect3d},
    {"persp408", "the photo standing on a floor, with an even reflection", persp408},
};

}  // namespace

Family perspectives_family() { return {"perspectives", entries}; }

}  // namespace quorle::compositions
