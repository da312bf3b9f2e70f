// Picture frames with a transparent opening. They are drawn at the photo's size, so that the framed
// picture keeps its resolution and its proportions.
#include <cmath>
#include <numbers>

#include "cli/stand_ins/painters.h"
#include "cli/stand_ins/shading.h"

namespace quorle::cli {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A place on one of the four mitred bars. Lengths are in hundredths of the frame's shorter side.
struct OnBar {
  float depth;   // from the outer edge
  float along;   // from the bar's middle
  float facing;  // from 1 where the outer edge faces the light, at the top, to -1 at the bottom
};

// A moulding's colour at a place, `across` it from 0 on the outside to 1.
using Moulding = cv::Vec3f (*)(const OnBar& at, float across);

struct Design {
  Moulding moulding;
  float moulding_width;
  float mount_width = 0;  // the card between the moulding and the picture
};

OnBar on_bar(float x, float y, cv::Size2f size) {
  const float unit = std::min(size.width, size.height) / 100;
  const float from_side = std::min(x, size.width - x);
  const float from_end = std::min(y, size.height - y);
  if (from_end <= from_side) {
    return {from_end / unit, (x - size.width / 2) / unit, 2 * y < size.height ? 1.0F : -1.0F};
  }
  return {from_side / unit, (y - size.height / 2) / unit, 2 * x < size.width ? 0.5F : -0.5F};
}

// The share of light that a step takes from what lies `distance` inside it.
float shadow(const OnBar& at, float distance, float reach) {
  return (0.3F + 0.18F * at.facing) * smooth_step(reach * (1 + 0.5F * at.facing), 0, distance);
}

cv::Vec3f mount_colour(const OnBar& at, const Design& design) {
  constexpr float bevel = 0.6F;
  const float inside = at.depth - design.moulding_width;
  const cv::Vec3f card = rgb(243, 239, 229) * (1 - shadow(at, inside, 1.6F));
  const cv::Vec3f core = rgb(255, 253, 247) * (0.9F - 0.1F * at.facing);
  const float cut = design.mount_width - bevel;
  return mix(card, core, smooth_step(cut - 0.1F, cut + 0.1F, inside));
}

cv::Mat frame_of(cv::Size size, const Design& design) {
  const float pixel = 100.0F / static_cast<float>(std::min(size.width, size.height));
  const float opening = design.moulding_width + design.mount_width;
  return shaded(size, [&](float x, float y) {
    const OnBar at = on_bar(x + 0.5F, y + 0.5F, size);
    if (at.depth >= opening) return cv::Vec4f(0, 0, 0, 255 * shadow(at, at.depth - opening, 1.2F));
    const auto moulding = [&] { return design.moulding(at, at.depth / design.moulding_width); };
    const float on_moulding = std::min((design.moulding_width - at.depth) / pixel + 0.5F, 1.0F);
    cv::Vec3f colour;
    if (design.mount_width == 0 || on_moulding == 1) {
      colour = moulding();
    } else {
      colour = mount_colour(at, design);
      if (on_moulding > 0) colour = mix(colour, moulding(), on_moulding);
    }
    return cv::Vec4f(colour[0], colour[1], colour[2], 255);
  });
}

// The slope of a half-round bead that lies between `from` and `to`: 1 outwards, -1 inwards.
float bead(float across, float from, float to) {
  return across > from && across < to ? std::cos(pi * (across - from) / (to - from)) : 0;
}

cv::Vec3f walnut(const OnBar& at, float across) {
  const float grain = clouds(at.along / 40 + 50 + 9 * at.facing, at.depth, 0.5F, 3, 11);
  const float slope = bead(across, 0, 0.72F) + bead(across, 0.72F, 1);
  const float rounding = 1 - 0.3F * slope * slope * slope * slope;
  return mix(rgb(72, 40, 22), rgb(158, 104, 58), grain) * rounding *
         (1 + 0.34F * slope * at.facing);
}

cv::Vec3f gilt(const OnBar& at, float across) {
  const float slope = bead(across, 0, 0.3F) - 0.7F * bead(across, 0.3F, 0.68F) +
                      bead(across, 0.68F, 0.88F) + 0.6F * bead(across, 0.88F, 1);
  const float pearls = across > 0.68F && across < 0.88F ? std::cos(at.along * 3.4F) : 0;
  const float leaf = clouds(at.along / 3 + 90, at.depth, 1.5F, 3, 5) - 0.5F;
  const float light =
      0.66F + 0.3F * slope * at.facing - 0.25F * slope * slope + 0.2F * pearls + 0.22F * leaf;
  const cv::Vec3f gold = mix(rgb(66, 40, 10), rgb(212, 166, 66), smooth_step(0, 0.68F, light));
  return mix(gold, rgb(255, 240, 178), smooth_step(0.6F, 1, light));
}

cv::Vec3f black_lacquer(const OnBar& at, float across) {
  const float slope = bead(across, 0, 1);
  return rgb(24, 24, 27) * (1 + 2.2F * smooth_step(0.5F, 1, slope * at.facing) + 0.2F * at.facing);
}

cv::Mat wooden_frame(const Commission& commission) {
  return frame_of(commission.photo().size(), {walnut, 4.2F, 3.6F});
}

cv::Mat gilt_frame(const Commission& commission) {
  return frame_of(commission.photo().size(), {gilt, 7.5F});
}

cv::Mat gallery_frame(const Commission& commission) {
  return frame_of(commission.photo().size(), {black_lacquer, 2.4F, 5.4F});
}

cv::Mat square_frame(const Commission& commission) {
  const cv::Size photo = commission.photo().size();
  const int side = std::min(photo.width, photo.height);
  return frame_of({side, side}, {walnut, 6});
}

constexpr Painter painters[] = {
    {"wooden_frame", wooden_frame},
    {"gilt_frame", gilt_frame},
    {"gallery_frame", gallery_frame},
    {"square_frame", square_frame},
};

}  // namespace

Painters picture_frame_painters() { return painters; }

}  // namespace quorle::cli
