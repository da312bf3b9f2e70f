// A neon sign, a banknote, a sketchbook, a poster and a shirt.
#include "cli/stand_ins/scenes/sets.h"

namespace quorle::cli::sets {
namespace {

void neon_frame(const Artboard& art) {
  const Outline tube = box(Rect{331, 171, 1578, 1578}, 110);
  brick_wall(art, 0x1c1a1e, 0x322e34, 0x121014);
  art.fill(tube, 0x060608);
  // The same outline is drawn twice: a wide, blurred grey for the glow, then a narrow white for
  // the tube itself.
  art.rim(tube, 90, 0xb0b0b0, {.opacity = 0.8, .softness = 50});
  art.rim(tube, 20, snow, {.softness = 3});
  // The photo starts 90 pixels inside the tube, with a soft edge, to leave the glow around it
  // visible.
  art.mask().fill(grown(tube, -90), jet, {.softness = 18});
}

void dollar(const Artboard& art) {
  constexpr Hex ink = 0x3c5040;
  const Outline border = box(Rect{130, 130, 2654, 1660}, 40);
  const Outline cameo = oval({1380, 960}, {620, 760});
  art.ground(rippled(0xd4dcbc, 0xf0f0dc, 26));
  art.rim(grown(border, 36), 50, ink);
  art.rim(border, 6, ink);
  // Just the first corner names its type; the bare pairs after it take theirs from that one.
  for (const Point corner : {Point{400, 410}, {2514, 410}, {400, 1510}, {2514, 1510}}) {
    art.fill(blob(corner, 190, 0, 9), ink);
    art.rim(disc(corner, 160), 6, 0xe8ecd4);
    art.letters("1", corner, 190, 0xe8ecd4);
  }
  art.letters("ONE", {2390, 960}, 200, ink);
  art.fill(grown(cameo, 40), ink);
  // The light line runs at 20, halfway across the band of ink that reaches 40 beyond the cameo.
  art.rim(grown(cameo, 20), 5, 0xe8ecd4);
  art.fill(cameo, glow(0xdce0c8, 0x8c9c84));
  art.open(cameo);
  art.grain(8);
}

void sketchbook(const Artboard& art) {
  planks(art);
  slab(art, box(Rect{90, 140, 1740, 2170}, 24), glow(0xfcfaf2, 0xe8e2d2));
  art.grain(7);
  // 17 holes, from x = 190 to 1726, leave about 100 pixels of paper at either side.
  for (double x = 190; x < 1780; x += 96) {
    art.fill(disc({x, 215}, 20), 0x40301c);
    // Each wire runs from its hole at y = 215 up to 95, past the top of the page at 140, as if it
    // went round the back.
    art.line(Outline{{x, 215}, {x + 12, 95}}, 14, 0xb8bcc0);
  }
}

void sketch_lost(const Artboard& art) {
  constexpr Hex ink = 0x202020;
  brick_wall(art, 0x8c4c38, 0xb87858, 0x9c9080);
  slab(art, box(Rect{340, 50, 1140, 1700}), glow(0xfaf6ea, 0xe4dcc4));
  art.letters("LOST", {910, 1180}, 240, ink);
  small_print(art, {450, 1390, 920, 280}, 56);
  // The photo's box ends at y = 1000, above the heading and the small print.
  art.open(box(Rect{400, 100, 1020, 900}));
}

void t_shirt(const Artboard& art) {
  // The points go round the shirt from the left of the collar and mirror each other about x =
  // 1173: 900 and 1446, or 156 and 2190, both add up to 2346. Move them in pairs.
  const Outline shirt{{900, 170},   {1173, 400}, {1446, 170},  {1850, 330}, {2190, 830},
                      {1900, 1010}, {1760, 830}, {1790, 1850}, {556, 1850}, {586, 830},
                      {446, 1010},  {156, 830},  {496, 330}};
  art.ground(glow(0xe8e0d4, 0xb4a898));
  slab(art, rounded(shirt, 90), mottled(0x101114, 0x24262c, 260, 0.3F), 24);
  art.grain(5);
  // The print is centred on the same axis, (640 + 1706) / 2 = 1173, and begins at 480, below the
  // collar's lowest point at 400.
  art.open(box(Rect{640, 480, 1066, 1230}));
}

constexpr Set sets[] = {
    {"neon_frame", neon_frame},   {"dollar", dollar},   {"sketchbook", sketchbook},
    {"sketch_lost", sketch_lost}, {"t_shirt", t_shirt},
};

}  // namespace

Sets styled_sets() { return sets; }

}  // namespace quorle::cli::sets
