// Small objects on a transparent ground, lit from the top left. Those with a direction point right.
#include <cmath>
#include <numbers>

#include "cli/stand_ins/painters.h"
#include "cli/stand_ins/shading.h"
#include "opencv_host/analysis/thumbnail.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/drawing/marks.h"

namespace quorle::cli {
namespace {

using host::heading;
using host::Marks;
using host::Path;

constexpr int side = 128;
constexpr float full_turn = 2 * std::numbers::pi_v<float>;
const cv::Point2f middle(63.5F, 63.5F);

cv::Mat sprite_of(const Marks& marks) {
  cv::Mat sprite = cv::Mat::zeros(side, side, CV_8UC4);
  marks.draw_on(sprite);
  return sprite;
}

// Contour drawings stamp a sprite at its own size, so that has to follow the photo's.
cv::Mat sprite_for(const Commission& commission, const Marks& marks) {
  const int pixels = cvRound(1.4F * side * host::picture_scale(commission.photo().size()));
  return host::resized(sprite_of(marks), {pixels, pixels});
}

// A shape from `base` to `tip` whose half width is greatest at `widest` of the way.
Path petal(cv::Point2f base, cv::Point2f tip, float half_width, float widest) {
  const cv::Point2f belly = base + (tip - base) * widest;
  const cv::Point2f across = host::quarter_turn(host::unit(tip - base)) * (1.35F * half_width);
  const cv::Point2f along = (tip - base) * 0.2F;
  return host::curve_within(Path{base, belly - along + across, belly + along + across, tip, tip,
                                 belly + along - across, belly - along - across, base});
}

// A shiny ball, as discs that shrink towards the highlight.
void add_ball(Marks& marks, cv::Point2f centre, float radius, cv::Vec3f colour) {
  constexpr int shells = 16;
  const cv::Point2f highlight = cv::Point2f(-0.34F, -0.38F) * radius;
  for (int shell = 0; shell < shells; ++shell) {
    const float t = static_cast<float>(shell) / shells;
    const cv::Vec3f lit = colour * (0.45F + 0.65F * smooth_step(0, 0.55F, t));
    marks.disc(centre + highlight * t, radius * (1 - t),
               {mix(lit, rgb(255, 255, 255), smooth_step(0.55F, 0.9F, t))});
  }
}

cv::Mat leaf(const Commission& commission) {
  const cv::Point2f base(4, 84);
  const cv::Point2f tip(124, 40);
  const cv::Point2f across = host::quarter_turn(host::unit(tip - base));
  Marks marks;
  marks.polygon(petal(base, tip, 24, 0.45F), {rgb(44, 104, 52)});
  marks.polygon(petal(base - across * 2, tip - across * 4, 15, 0.45F), {rgb(92, 156, 70)});
  marks.tapered_line(Path{base, tip}, 3, {rgb(190, 220, 140)});
  for (const float t : {0.2F, 0.36F, 0.52F}) {
    const cv::Point2f fork = base + (tip - base) * t;
    for (const float way : {-21.0F, 21.0F}) {
      marks.line(fork, fork + (tip - base) * 0.16F + across * way, 1.5F,
                 {rgb(190, 220, 140), 0.6F});
    }
  }
  return sprite_for(commission, marks);
}

struct Flower {
  int petals;
  float half_width;
  cv::Vec3f rim;
  cv::Vec3f face;
  cv::Vec3f heart;
};

cv::Mat flower(const Commission& commission, const Flower& kind) {
  Marks marks;
  for (int i = 0; i < kind.petals; ++i) {
    const cv::Point2f out = heading(full_turn * static_cast<float>(i) / kind.petals);
    const Path shape = petal(middle, middle + out * 61, kind.half_width, 0.68F);
    marks.polygon(shape, {kind.face});
    marks.outline(shape, 3, {kind.rim});
    marks.tapered_line(Path{middle, middle + out * 40}, kind.half_width / 2, {kind.rim, 0.6F});
  }
  add_ball(marks, middle, 16, kind.heart);
  return sprite_for(commission, marks);
}

cv::Mat blossom(const Commission& commission) {
  return flower(commission, {5, 17, rgb(196, 48, 100), rgb(250, 140, 172), rgb(250, 200, 70)});
}

cv::Mat daisy(const Commission& commission) {
  return flower(commission, {12, 7, rgb(216, 130, 16), rgb(255, 204, 52), rgb(130, 70, 30)});
}

cv::Mat berries(const Commission& commission) {
  Marks marks;
  marks.polygon(petal(middle, {124, 30}, 12, 0.5F), {rgb(58, 118, 58)});
  for (const cv::Point2f centre : Path{{36, 52}, {74, 58}, {50, 90}}) {
    add_ball(marks, centre, 25, rgb(208, 30, 48));
  }
  return sprite_for(commission, marks);
}

// A white edge keeps them legible on any ground.
cv::Mat scissors(const Commission& commission) {
  const cv::Point2f pivot(60, middle.y);
  Marks marks;
  for (const bool edge : {true, false}) {
    for (const float way : {-1.0F, 1.0F}) {
      const auto at = [&](float x, float y) { return pivot + cv::Point2f(x, y * way); };
      const Path blade = host::curve_within(Path{at(-26, -15), at(-4, 7), at(24, 18), at(63, 25),
                                                 at(63, 25), at(0, -7), at(-22, -19)});
      const Path ring = host::regular_polygon(at(-37, -24), 15, 32);
      const host::Ink ink{edge ? rgb(255, 255, 255) : rgb(28, 28, 34)};
      marks.polygon(blade, ink);
      marks.outline(blade, edge ? 8 : 1, ink);
      marks.outline(ring, edge ? 14 : 7, ink);
    }
  }
  marks.disc(pivot, 2.5F, {rgb(235, 235, 240)});
  return sprite_for(commission, marks);
}

// A round head above its shadow, `pixels` a side.
cv::Mat pin(cv::Vec3f colour, int pixels) {
  Marks marks;
  for (float width = 20; width < 70; width += 10) {
    marks.line(middle, middle + cv::Point2f(20, 26), width, {rgb(20, 10, 5), 0.12F});
  }
  add_ball(marks, middle, 32, colour);
  return host::resized(sprite_of(marks), {pixels, pixels});
}

const cv::Vec3f steel = rgb(196, 202, 212);

cv::Mat nail(const Commission&) { return pin(steel, 24); }
cv::Mat brass_pin(const Commission&) { return pin(rgb(226, 176, 72), 24); }
cv::Mat red_pin(const Commission&) { return pin(rgb(220, 36, 44), 24); }

// For an effect that draws it as it comes, so it follows the photo's size. It is dark, as a
// feature too small for threads is drawn by its nails alone.
cv::Mat small_nail(const Commission& commission) {
  return pin(0.42F * steel, cvRound(4 + 8 * host::picture_scale(commission.photo().size())));
}

constexpr Painter painters[] = {
    {"leaf", leaf},           {"blossom", blossom},   {"daisy", daisy},
    {"berries", berries},     {"scissors", scissors}, {"nail", nail},
    {"brass_pin", brass_pin}, {"red_pin", red_pin},   {"small_nail", small_nail},
};

}  // namespace

Painters sprite_painters() { return painters; }

}  // namespace quorle::cli
