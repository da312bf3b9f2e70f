// A notebook, a phone and a computer. The sketch replaces the template, so their faces are white.
#include "cli/stand_ins/scenes/sets.h"
#include "scenes/quads.h"

namespace quorle::cli::sets {
namespace {

namespace quads = scenes::quads;

// The pencil is laid out in a unit square, with its tip at the middle of the left side, and then
// mapped onto the quad. The quad's left side is therefore the end that points.
void pencil(const Artboard& art, const Quad& place) {
  const auto part = [&](Outline outline) { return mapped(std::move(outline), unit_square, place); };
  shadow(art, part({{0, 0.5}, {0.12, 0}, {1, 0}, {1, 1}, {0.12, 1}}), 9);
  art.fill(part({{0, 0.5}, {0.12, 0}, {0.12, 1}}), 0xe6c9a0);
  // The lead's corners lie on the sides of the wooden cone: at 0.04 of 0.12 the cone spans 0.33 to
  // 0.67. If one changes, so must the other.
  art.fill(part({{0, 0.5}, {0.04, 0.33}, {0.04, 0.67}}), 0x2c2c30);
  art.fill(part(box(Rect{0.12, 0, 0.88, 1})), 0xd99a1e);
  art.fill(part(box(Rect{0.12, 0.3, 0.88, 0.4})), 0xf5bd3c);
  art.fill(part(box(Rect{0.92, 0, 0.08, 1})), 0x30302c);
}

void sketch_page(const Artboard& art) {
  // In units of the sketch, which lies on the right-hand page.
  const auto on_book = [](Outline outline) {
    // Coordinates outside 0 to 1 are fine here and continue the page's plane, so the left-hand
    // page has a negative x and the whole book follows the quad if that moves.
    return mapped(std::move(outline), unit_square, quads::sketch_page);
  };
  const auto part = [&](Rect rect) { return on_book(box(rect)); };
  planks(art);
  slab(art, rounded(part({-1.25, -0.085, 2.35, 1.17}), 20), 0x2f3c4c, 22);
  slab(art, part({-1.21, -0.055, 2.27, 1.11}), 0xd8d2c4, 4);
  art.fill(part({-1.2, -0.05, 1.125, 1.09}), sweep(0xfdfbf6, 0xebe7de));
  art.fill(part({-0.075, -0.05, 1.125, 1.09}), snow);
  // Both pages end at x = -0.075, and this soft line darkens the fold between them.
  art.line(on_book({{-0.075, -0.04}, {-0.075, 1.03}}), 16, jet, {.opacity = 0.4, .softness = 8});
  Figure ruling;
  for (int line = 1; line < 16; ++line)
    ruling.add(on_book({{-1.1, line / 16.0}, {-0.18, line / 16.0}}));
  art.line(ruling, 3, 0xb4c0d0);
  pencil(art, {{330, 1400}, {1090, 1720}, {313, 1440}, {1073, 1760}});
  // The opening is drawn 14 pixels inside the sketch with a soft edge, so the sketch fades into
  // the white page without a visible border.
  art.mask().fill(grown(box(quads::sketch_page), -14), jet, {.softness = 6});
}

void screen(const Artboard& art, const Quad& quad) {
  art.fill(box(quad), snow);
  art.open(box(quad));
}

void sketch_phone(const Artboard& art) {
  planks(art, 0xb08a60, 0xdcbf98);
  slab(art, box(Rect{647, 170, 569, 1052}, 84), sweep(0xd4d6da, 0x8c9096), 20);
  // The front lies 8 pixels inside the body on each side, and its corner radius is 8 smaller too,
  // which keeps the metal edge equally wide round the corners.
  art.fill(box(Rect{655, 178, 553, 1036}, 76), fade(0x2a2c32, 0x0e0f12));
  screen(art, quads::sketch_phone);
  art.fill(box(Rect{871, 232, 120, 14}, 7), 0x4c5058);
  art.rim(disc({931, 1148}, 38), 5, 0x5c6068);
  pencil(art, {{1330, 560}, {1560, 1440}, {1288, 571}, {1518, 1451}});

  slab(art, disc({420, 1500}, 250), glow(snow, 0xdcd8d0), 14);
  // The handle goes down before the cup, which reaches left to x = 255 and hides the handle's
  // inner end.
  slab(art, box(Rect{170, 1472, 140, 56}, 26), 0xf8f6f2, 10);
  slab(art, disc({420, 1500}, 165), snow, 22);
  art.fill(disc({420, 1500}, 142), glow(0x3c2010, 0x8c5a2c));
}

void sketch_computer(const Artboard& art) {
  art.ground(glow(0xc4d2d8, 0x7c909c));
  art.fill(below(art, 1290), mottled(0x8c6844, 0xc09a6c, 900, 14));
  slab(art, box(Quad{{930, 1390}, {1272, 1390}, {890, 1440}, {1312, 1440}}, 14), 0xc8cace, 8);
  // The stand's neck starts at y = 1150, behind the case that is drawn next and ends at 1197, so
  // no gap shows between them.
  art.fill(box(Quad{{1010, 1150}, {1192, 1150}, {985, 1400}, {1217, 1400}}),
           fade(0x6c7076, 0xd0d2d6));
  slab(art, box(Rect{581, 437, 1040, 760}, 28), sweep(0xe0e2e6, 0xb4b8be), 20);
  // The dark front is 104 pixels shorter than the case, which leaves a light strip under the
  // screen.
  art.fill(box(Rect{581, 437, 1040, 656}, 28), 0x16171a);
  screen(art, quads::sketch_computer);

  constexpr Quad keyboard{{700, 1540}, {1440, 1540}, {630, 1730}, {1490, 1730}};
  slab(art, box(keyboard, 16), 0xc4c6ca, 8);
  Figure keys;
  for (double row = 0; row < 5; ++row) {
    for (double column = 0; column < 14; ++column) {
      // Keys are laid out one unit apart in a flat grid. The source box leaves 0.3 around them:
      // the last key ends at 13.8 and 4.75, the box at 14.1 and 5.05. Mapping to the keyboard's
      // quad adds the perspective.
      keys.add(mapped(box(Rect{column, row, 0.8, 0.75}), {-0.3, -0.3, 14.4, 5.35}, keyboard));
    }
  }
  art.fill(keys, 0xfafafa);
  slab(art, oval({1660, 1640}, {70, 62}), glow(snow, 0xd0d2d6), 10);
}

constexpr Set sets[] = {
    {"sketch_page", sketch_page},
    {"sketch_phone", sketch_phone},
    {"sketch_computer", sketch_computer},
};

}  // namespace

Sets sketch_window_sets() { return sets; }

}  // namespace quorle::cli::sets
