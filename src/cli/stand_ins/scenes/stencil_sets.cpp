// Walls light enough to multiply a stencil into.
#include "cli/stand_ins/scenes/sets.h"

namespace quorle::cli::sets {
namespace {

void plaster(const Artboard& art, Hex dark, Hex light) {
  art.ground(mottled(dark, light, 420));
  art.grain(16);
}

// The ground in front of a wall; the stencil shows on all that is above it.
void pavement(const Artboard& art, double top) {
  // The pavement covers this shadow from `top` down, so what remains is a soft dark strip at the
  // foot of the wall.
  art.fill(below(art, top - 20), jet, {.opacity = 0.3, .softness = 24});
  art.fill(below(art, top), mottled(0x55555a, 0x77767a, 500, 5));
  // This discards whatever was closed before, so a set must call pavement() first and close its
  // other parts afterwards.
  art.open_all();
  art.close(below(art, top));
}

void drainpipe(const Artboard& art, double left, double bottom) {
  // The pipe starts 20 pixels above the board and is that much longer, so it still ends exactly at
  // `bottom`.
  const Outline pipe = box(Rect{left, -20, 64, bottom + 20});
  slab(art, pipe, sweep(0x8a9096, 0x3c4046));
  art.close(pipe);
}

void stencilwall_1(const Artboard& art) {
  plaster(art, 0xc4bfb4, 0xece8de);
  slab(art, below(art, 1160), mottled(0x8f8a82, 0xaaa59b, 260));
  pavement(art, 1560);
  // The lower part of the wall, from 1160 to the pavement at 1560, is closed as well. It has to
  // wait until pavement() has opened everything.
  art.close(below(art, 1160));
  drainpipe(art, 1850, 1560);
}

void stencilwall_2(const Artboard& art) {
  brick_wall(art, 0xd8d3ca, 0xf6f3ec, 0xbab4aa);
  pavement(art, 1800);
}

void stencilwall_3(const Artboard& art) {
  brick_wall(art, 0xc06a4c, 0xe8a27c, 0xcdbfae);
  pavement(art, 1820);
  // The pipe ends at the same height as the pavement begins; the two numbers go together in each
  // set that has both.
  drainpipe(art, 2640, 1820);
}

void stencilwall_4(const Artboard& art) {
  planks(art, 0xc09a68, 0xecd2a6);
  art.grain(10);
  art.open_all();
}

void stencilwall_5(const Artboard& art) {
  plaster(art, 0xdcae50, 0xf6dc94);
  pavement(art, 1740);
  drainpipe(art, 90, 1740);
}

void stencilwall_6(const Artboard& art) { brick_wall(art, 0x8fb8bc, 0xc6e2e0, 0x86a4a6); }

// A dusk sky, and the stick that holds the cut-out up.
void holding_silhouette(const Artboard& art) {
  art.ground(fade(0x6fa0d8, 0xffc080));
  art.fill(disc({960, 760}, 560), 0xfff4d8, {.opacity = 0.8, .softness = 120});
  art.fill(oval({500, 2000}, {1300, 330}), 0x4a3848);
  art.fill(oval({1700, 2040}, {1000, 330}), 0x302432);
  // The stick is centred on x = 960, like the sun, and painted after the hills so that it stands
  // in front of them.
  art.fill(box(Rect{945, 1100, 30, 830}), 0x181418);
  art.open_all();
}

constexpr Set sets[] = {
    {"stencilwall_1", stencilwall_1},           {"stencilwall_2", stencilwall_2},
    {"stencilwall_3", stencilwall_3},           {"stencilwall_4", stencilwall_4},
    {"stencilwall_5", stencilwall_5},           {"stencilwall_6", stencilwall_6},
    {"holding_silhouette", holding_silhouette},
};

}  // namespace

Sets stencil_sets() { return sets; }

}  // namespace quorle::cli::sets
