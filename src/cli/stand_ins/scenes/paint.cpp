/*
 * Turns pairs of hex colours into the shades that shapes are filled with. Each shade is a function
 * that weighs the two colours at a spot, and two_colours() does the mixing for all of them.
 * Nothing is computed until a spot is painted.
 */
#include "cli/stand_ins/scenes/paint.h"

#include <cmath>

#include "cli/stand_ins/shading.h"

namespace quorle::cli::sets {
namespace {

// The first colour where `weight(spot)` is 0 and the second where it is 1.
template <typename Weight>
Paint two_colours(Hex first, Hex second, Weight weight) {
  // The colours are converted once and captured by value, so the shade can outlive this call. The
  // clamp lets a weight overshoot, as that of mottled() may.
  return Paint([from = colour_of(first), to = colour_of(second), weight](Spot spot) {
    return mix(from, to, std::clamp(weight(spot), 0.0F, 1.0F));
  });
}

// 0 in the middle of the box, 1 at the middle of each side and 2 in the corners.
float squared_radius(Spot spot) {
  const cv::Point2f out(2 * spot.across - 1, 2 * spot.down - 1);
  return out.dot(out);
}

}  // namespace

cv::Vec3f colour_of(Hex hex) {
  // The shift binds before the mask: for 0xd09840 and a shift of 8 it leaves 0xd098, then 0x98.
  const auto channel = [hex](int shift) { return static_cast<float>(hex >> shift & 0xff); };
  return rgb(channel(16), channel(8), channel(0));
}

Paint fade(Hex top, Hex bottom) {
  return two_colours(top, bottom, [](Spot spot) { return spot.down; });
}

Paint sweep(Hex left, Hex right) {
  return two_colours(left, right, [](Spot spot) { return spot.across; });
}

Paint glow(Hex middle, Hex rim) {
  // The rim colour is approached but not reached: the weight is about 0.75 at the middle of a side
  // and 0.94 in a corner.
  return two_colours(middle, rim,
                     [](Spot spot) { return 1 - std::exp(-1.4F * squared_radius(spot)); });
}

Paint mottled(Hex dark, Hex light, float size, float stretch) {
  return two_colours(dark, light, [=](Spot spot) {
    // Clouds below 0.1875 or above 0.8125 are clamped to a pure colour, for more contrast. They
    // follow pixels, not the shape's box, so their size is the same in small and large shapes.
    return 1.6F * clouds(spot.x, spot.y * stretch, size, 4, 11) - 0.3F;
  });
}

Paint rippled(Hex dark, Hex light, float waves) {
  return two_colours(dark, light, [=](Spot spot) {
    const float wander = 0.08F * clouds(spot.x, spot.y, 260, 2, 5);
    // The radius is 1 at the middle of a side, so `waves` rings fit in between; the wander bends
    // them.
    const float phase = waves * (std::sqrt(squared_radius(spot)) + wander);
    return 0.5F + 0.5F * std::sin(2 * static_cast<float>(CV_PI) * phase);
  });
}

}  // namespace quorle::cli::sets
