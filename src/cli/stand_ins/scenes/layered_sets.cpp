// A row of prints, a tangram, a faceted globe and a pane of facets.
#include "cli/stand_ins/scenes/sets.h"
#include "opencv_host/core/noise.h"
#include "scenes/quads.h"

namespace quorle::cli::sets {
namespace {

namespace quads = scenes::quads;

void split_details(const Artboard& art) {
  art.ground(glow(0xf6f4f0, 0xc4c2c4));
  for (const Quad& quad : quads::split_details) shadow(art, box(quad), 30);
  for (int number = 1; number <= 3; ++number) {
    // A little inside the quad, since the scene blurs the mask.
    art.open(grown(box(quads::split_details[number - 1]), -5), number);
  }
}

void pieces(const Artboard& art) {
  // In the pixels of the scaled window.
  const Outline tangram[] = {
      {{0, 0}, {650, 0}, {0, 650}},          {{650, 0}, {1300, 0}, {975, 325}, {325, 325}},
      {{325, 325}, {975, 325}, {650, 650}},  {{325, 325}, {650, 650}, {325, 975}, {0, 650}},
      {{0, 650}, {325, 975}, {0, 1300}},     {{1300, 0}, {1300, 1300}, {650, 650}},
      {{650, 650}, {1300, 1300}, {0, 1300}},
  };
  art.ground(glow(0x4c5462, 0x20242c));
  art.grain(5);
  for (int index = 0; index < 7; ++index) {
    const auto& [from, to] = quads::pieces[index];
    const Outline piece = moved(grown(tangram[index], -14), {to.x - from.x, to.y - from.y});
    slab(art, grown(piece, 10), snow, 12);
    // Darker than middle grey, or the scene's doubled contrast would burn the lights out.
    art.fill(piece, 0x585858);
    art.open(piece, index + 1);
  }
}

// The mask is white where the scene paints its colour, and the second one is added.
void circular_geometry(const Artboard& art) {
  art.ground(glow(0x46526c, 0x10141e));
  art.open_all();
  art.mask(2).ground(jet);
  for (const Quad& quad : quads::circular_geometry) {
    art.fill(box(quad), snow);
    art.mask().rim(box(quad), 18, snow);
    art.mask(2).rim(box(quad), 30, 0x303440, {.softness = 24});
  }
}

// The template's greys bend the photo. The second mask tints it, and the third shades the colour
// that is painted through the mask.
void geometric(const Artboard& art) {
  constexpr int cells = 5;
  constexpr double side = 1920.0 / cells;
  Figure facets;
  for (int row = 0; row < cells; ++row) {
    for (int column = -1; column <= 2 * cells; ++column) {
      const double apex = column * side / 2;
      const bool upright = (row + column) % 2 == 0;
      const double tip = (row + (upright ? 0 : 1)) * side;
      const double base = (row + (upright ? 1 : 0)) * side;
      const Outline facet{{apex, tip}, {apex + side / 2, base}, {apex - side / 2, base}};
      const auto level = static_cast<Hex>(84 + 96 * host::unit_noise(column, row, 9));
      art.fill(facet, level * 0x010101);
      facets.add(facet);
    }
  }
  art.open(box(Rect{60, 60, 1800, 1800}));
  art.mask().rim(facets, 4, snow, {.opacity = 0.55});
  art.mask(2).ground(sweep(0x987c78, 0x708498));
  art.mask(3).ground(fade(0x888888, 0x707070));
}

constexpr Set sets[] = {
    {"split_details", split_details},
    {"pieces", pieces},
    {"circular_geometry", circular_geometry},
    {"geometric", geometric},
};

}  // namespace

Sets layered_sets() { return sets; }

}  // namespace quorle::cli::sets
