// Screens, frames, jigsaws, posters and sunglasses.
#include <algorithm>

#include "cli/stand_ins/scenes/sets.h"
#include "scenes/quads.h"

namespace quorle::cli::sets {
namespace {

namespace quads = scenes::quads;

void tvs(const Artboard& art) {
  art.ground(glow(0x566070, 0x14181e));
  art.fill(below(art, 1530), fade(0x40362e, 0x1c1814));
  televisions(art, quads::tvs);
}

void wall_frame(const Artboard& art) {
  art.ground(glow(0xe8e2d6, 0xb8b0a2));
  art.grain(6);
  // The element type of the braced list is deduced from its first entry, so that one has to spell
  // out Rect and the others may stay bare.
  for (const Rect frame : {Rect{130, 300, 370, 620},
                           {130, 1020, 370, 600},
                           {600, 120, 720, 1080},
                           {600, 1300, 720, 490},
                           {1420, 300, 370, 460},
                           {1420, 860, 370, 760}}) {
    // Layers go from widest to narrowest, so each leaves a rim of the one beneath: dark between 30
    // and 10, light from 10 down to the opening.
    slab(art, grown(box(frame), 30), 0x2c2420);
    art.fill(grown(box(frame), 10), 0xf4f0e8);
    art.fill(box(frame), snow);
    art.open(box(frame));
  }
}

// The scene moves a whole square of the picture, so four pieces are lifted out together.
void puzzle_build(const Artboard& art) {
  const auto& [from, to] = quads::puzzle_build;
  // Half the size each way makes `from` a block of two by two pieces.
  const Rect cell = rect_at(from.origin(), from.size() / 2);
  jigsaw_cuts(art, cell, art.everything());
  art.open_all();
  jigsaw_gap(art, box(from));
  jigsaw_panel(art, box(to));
  for (const int diagonal : {0, 1}) {
    Outline piece = jigsaw_piece(cell, diagonal, diagonal);
    // Tabs that stick out past `from` are pressed flat against its edge, which keeps the mapped
    // rim from straying off the panel at `to`.
    for (Point& point : piece) {
      point = {std::clamp(point.x, from.x, from.x + from.width),
               std::clamp(point.y, from.y, from.y + from.height)};
    }
    art.rim(mapped(piece, from, to), 4, 0x7c766f);
  }
}

// The photo meets this template in "Overlay" and is multiplied in again, so the card is light.
void last_piece(const Artboard& art) {
  constexpr Rect cell{1141, 440, 330, 400};
  constexpr Hex card = 0xdcdcdc;
  art.ground(card);
  jigsaw_cuts(art, cell, art.everything());
  table_around(art, box(quads::last_piece_puzzle));
  jigsaw_gap(art, jigsaw_piece(cell));

  // The loose piece comes from the same cell as the gap, so the two outlines match before this one
  // is moved.
  const Outline piece = mapped(jigsaw_piece(cell), quads::last_piece.from, quads::last_piece.to);
  slab(art, piece, card, 30);
  art.rim(piece, 6, 0x504840);
  art.close(piece);
  art.open(piece, 2);
}

void wall_intervention(const Artboard& art) {
  brick_wall(art, 0xdcd6cc, 0xfaf8f2, 0xc4beb4);
  art.open(box(quads::wall_intervention[0]), 1);
  art.open(box(Rect{1000, 860, 500, 1000}), 2);
  art.open(box(Rect{1540, 730, 390, 440}), 3);
  art.open(box(Rect{1540, 1210, 390, 530}), 4);
  // Starts above the canvas and ends at y 512, as -8 + 520. Its right edge, x 1930, is shared with
  // openings 3 and 4.
  art.open(box(Rect{1400, -8, 530, 520}), 5);
}

void sunglasses_2(const Artboard& art) {
  art.ground(fade(0x3c3430, 0x0c0a0a));
  const Outline bridge = arc({1312, 960}, 240, 0.6, 0.9);
  art.mask().line(bridge, 80, jet);
  // The two side bars take up the outer 200 of the 2624 width given in the table below.
  art.mask().line(Outline{{0, 740}, {200, 740}}, 90, jet);
  art.mask().line(Outline{{2424, 776}, {2624, 776}}, 90, jet);
  for (const Quad& quad : quads::sunglasses_2) {
    const Outline lens = box(quad, 460);
    // The main opening takes in a margin of 56 around the glass, while "maskOnlyLens" gets the
    // bare lens.
    art.open(grown(lens, 56));
    art.fill(lens, glow(snow, 0xc8c8c8));
    art.on("maskOnlyLens").fill(lens, jet);
  }
}

constexpr Set sets[] = {
    {"tvs", tvs},
    {"wall_frame", wall_frame},
    {"puzzle_build", puzzle_build},
    {"last_piece", last_piece},
    {"wall_intervention", wall_intervention},
    {"sunglasses_2", sunglasses_2, {2624, 1920}},
};

}  // namespace

Sets window_sets() { return sets; }

}  // namespace quorle::cli::sets
