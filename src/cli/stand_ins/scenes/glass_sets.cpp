// Crystal balls and soap bubbles.
#include "cli/stand_ins/scenes/sets.h"

namespace quorle::cli::sets {
namespace {

// The foot of a ball whose lowest point is `bottom`.
void stand(const Artboard& art, Point bottom, Hex light, Hex dark) {
  // The foot rises 130 pixels above the ball's lowest point, so the ball has to be drawn
  // afterwards to sit in front of it.
  const auto [x, y] = bottom;
  art.fill(oval({x, y + 240}, {620, 60}), jet, {.opacity = 0.6, .softness = 30});
  const Outline foot{
      {x - 330, y - 130}, {x + 330, y - 130}, {x + 480, y + 240}, {x - 480, y + 240}};
  art.fill(rounded(foot, 40), sweep(light, dark));
}

void bubble(const Artboard& art, Point centre, double radius) {
  glass_ball(art, centre, radius, 0xf0e0ff);
  const Brush film{.opacity = 0.55, .softness = radius / 30};
  // Turns run clockwise from the right, so 0.75 is the top: pink follows the upper right of the
  // rim, and the turquoise below follows the lower left.
  art.line(arc(centre, radius * 0.95, 0.7, 0.98), radius / 14, 0xff90d0, film);
  art.line(arc(centre, radius * 0.95, 0.22, 0.5), radius / 14, 0x70f0e0, film);
}

// Touches only the template and leaves the mask alone, so no photo is let through here. The
// highlight, from 0.56 to 0.68 turns, sits at the upper left.
void small_bubble(const Artboard& art, Point centre, double radius) {
  art.fill(disc(centre, radius), snow, {.opacity = 0.12});
  art.rim(disc(centre, radius), 8, sweep(0x90f0e8, 0xffb0e0), {.opacity = 0.8, .softness = 2});
  art.line(arc(centre, radius * 0.75, 0.56, 0.68), radius / 9, snow,
           {.opacity = 0.8, .softness = 3});
}

void crystal_ball_1(const Artboard& art) {
  lights_out_of_focus(art, glow(0x4a3070, 0x120c24), 0xffd8a0);
  // The height is the ball's centre plus its radius, 870 + 679 = 1549; change them together.
  stand(art, {971, 1549}, 0xc8a050, 0x4a3414);
  glass_ball(art, {971, 870}, 679, 0xd8c8ff);
}

void crystal_ball_2(const Artboard& art) {
  lights_out_of_focus(art, fade(0x284c48, 0xc0b070), 0xfff0c0);
  art.fill(below(art, 1500), mottled(0x5c4a34, 0x96805c, 400, 6), {.softness = 20});
  // There is no stand here: the ball ends at 1368 + 318 = 1686, and this dark oval around 1680
  // grounds it.
  art.fill(oval({1000, 1680}, {330, 46}), jet, {.opacity = 0.7, .softness = 22});
  glass_ball(art, {964, 1368}, 318, 0xf0f4e0);
}

void crystal_ball_3(const Artboard& art) {
  lights_out_of_focus(art, glow(0x28587c, 0x081624), 0xc0e8ff);
  art.fill(below(art, 1560), fade(0x3c2a20, 0x1c120c));
  // Again centre plus radius: 870 + 595 = 1465.
  stand(art, {960, 1465}, 0xc4ccd4, 0x343c48);
  glass_ball(art, {960, 870}, 595, 0xc8e8ff);
}

void inside_bubble_1(const Artboard& art) {
  lights_out_of_focus(art, fade(0x5c9cd0, 0x5c8c58), 0xffffe0);
  // These stay clear of the large bubble, whose right edge is at 1004 + 718 = 1722, while the
  // nearest of them begins at 1990.
  small_bubble(art, {2250, 560}, 260);
  small_bubble(art, {2800, 1250}, 180);
  small_bubble(art, {3240, 620}, 110);
  bubble(art, {1004, 938}, 718);
}

void inside_bubble_2(const Artboard& art) {
  lights_out_of_focus(art, fade(0x7c88c8, 0xe0a8a8), snow);
  small_bubble(art, {1680, 260}, 130);
  small_bubble(art, {250, 1660}, 150);
  bubble(art, {941, 918}, 635);
}

constexpr Set sets[] = {
    {"crystal_ball_1", crystal_ball_1},   {"crystal_ball_2", crystal_ball_2},
    {"crystal_ball_3", crystal_ball_3},   {"inside_bubble_1", inside_bubble_1},
    {"inside_bubble_2", inside_bubble_2},
};

}  // namespace

Sets glass_sets() { return sets; }

}  // namespace quorle::cli::sets
