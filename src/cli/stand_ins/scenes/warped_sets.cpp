// Water, an arcade machine, a blackboard, television sets and jigsaw pieces.
#include <cstdlib>
#include <utility>

#include "cli/stand_ins/scenes/sets.h"
#include "opencv_host/core/noise.h"
#include "scenes/quads.h"

namespace quorle::cli::sets {
namespace {

namespace quads = scenes::quads;

void floating_underwater(const Artboard& art) {
  art.ground(fade(0x58b8d0, 0x205888));
  art.fill(box(Rect{-200, -200, 3280, 480}), mottled(0x58b8d8, 0xe8fcff, 200, 5), {.softness = 70});
  for (const double x : {300, 900, 1500, 2100}) {
    art.fill(Outline{{x, 0}, {x + 120, 0}, {x + 800, 1900}, {x + 400, 1900}}, snow,
             {.opacity = 0.1, .softness = 40});
  }
  for (const int index : {1, 2, 3, 4, 5, 6}) {
    const Point centre{400.0 + 70 * (index % 3), 1800.0 - 210 * index};
    art.rim(disc(centre, 14 + 7 * index), 5, snow, {.opacity = 0.6});
  }
  art.open_all();
}

void arcade_console(const Artboard& art) {
  const Outline screen = box(quads::arcade_console, 70);
  lights_out_of_focus(art, 0x140c24, 0xc060f0);
  slab(art, box(Quad{{270, 60}, {1650, 60}, {170, 1990}, {1750, 1990}}, 30),
       fade(0x3828a0, 0x201458));
  art.fill(box(Rect{330, 110, 1260, 240}, 20), fade(0xffe060, 0xf06028));
  art.letters("ARCADE", {960, 230}, 150, 0x501020);
  art.fill(grown(screen, 60), 0x0c0c10);
  art.fill(screen, glow(snow, 0xc0c8d0));
  art.open(screen);
  slab(art, box(Quad{{210, 1450}, {1710, 1450}, {90, 1780}, {1830, 1780}}, 30),
       fade(0x282830, 0x484858));
  art.line(Outline{{520, 1640}, {520, 1500}}, 26, 0xb0b4b8);
  slab(art, disc({520, 1480}, 70), glow(0xff6050, 0xa01010));
  for (const auto& [x, colour] :
       {std::pair<double, Hex>{1100, 0x40c060}, {1300, 0xf0c030}, {1500, 0x3090f0}}) {
    slab(art, oval({x, 1620}, {70, 46}), colour, 8);
  }
}

// Hatching and smears of old chalk on the slate. The photo is laid on the board by a double
// Overlay, which keeps a dark slate dark and lifts its lighter marks more the lighter the photo
// is: so the light parts of the photo come out as chalk strokes, and its dark parts as bare slate.
void chalk_marks(const Artboard& art) {
  const auto chance = [](int x, int y, std::uint32_t seed) { return host::unit_noise(x, y, seed); };
  for (int smear = 0; smear < 9; ++smear) {
    const double x = 480 + 900 * chance(smear, 0, 31);
    const double y = 380 + 950 * chance(smear, 1, 31);
    art.line(Outline{{x - 260, y + 40}, {x, y - 30}, {x + 260, y + 50}}, 90, 0xb8bcb8,
             {.opacity = 0.1, .softness = 40});
  }
  // Short strokes in patches, each patch at its own slant, as a hand shades: a few cross the rest.
  for (int row = 0; row < 62; ++row) {
    for (int column = 0; column < 13; ++column) {
      const double x = 390 + 80 * column + 40 * chance(column, row, 32);
      const double y = 300 + 18.5 * row + 14 * chance(column, row, 33);
      const double length = std::min(60.0 + 80 * chance(column, row, 34), 1440 - x);
      const bool crossing = chance(column, row, 37) < 0.1;
      const double slant = crossing ? 0.9 : -0.35 - 0.35 * chance(column / 3, row / 8, 38);
      art.line(Outline{{x, y}, {x + length, y + slant * length}}, 4 + 4 * chance(column, row, 35),
               0xeef0ee, {.opacity = 0.12 + 0.18 * chance(column, row, 36), .softness = 2});
    }
  }
}

void chalkboard(const Artboard& art) {
  const Outline board = box(quads::chalkboard);
  brick_wall(art, 0xc8c0b0, 0xe8e2d4, 0xb0a898);
  art.fill(below(art, 1950), mottled(0x6c4c30, 0x98744c, 700, 12));
  for (const Outline& leg : {Outline{{260, 1400}, {340, 1400}, {290, 2130}, {210, 2130}},
                             Outline{{1522, 1400}, {1602, 1400}, {1652, 2130}, {1572, 2130}}}) {
    slab(art, leg, 0x8c6034);
  }
  slab(art, grown(board, 64), mottled(0x94683c, 0xc09460, 400, 8));
  art.fill(board, mottled(0x222826, 0x323836, 260));
  chalk_marks(art);
  art.grain(16);
  art.open(board);
}

// The sets are drawn in the order of the warps, so that each shows the screen that lies on top.
void tvs_stack(const Artboard& art) {
  art.ground(glow(0x98a0a0, 0x384044));
  art.fill(below(art, 1500), fade(0x38302a, 0x141210));
  art.fill(Outline{{890, 330}, {1480, 760}, {1620, 1620}, {140, 1620}, {400, 660}}, 0x403830);
  televisions(art, quads::tvs_stack);
}

void cross_puzzle(const Artboard& art) {
  constexpr Rect left_of_middle{0.23, 0.41, 0.18, 0.18};
  planks(art, 0x28404c, 0x3c6070);
  // Five pieces by five, less the corners: arms broad enough to hold a face.
  Figure cross;
  for (int row = -2; row <= 2; ++row) {
    for (int column = -2; column <= 2; ++column) {
      if (std::abs(row * column) == 4) continue;
      const Outline piece = jigsaw_piece(left_of_middle, column + 1, row);
      cross.add(mapped(piece, unit_square, quads::cross_puzzle));
    }
  }
  for (const Outline& piece : cross.outlines) shadow(art, piece);
  art.fill(cross, snow);
  art.rim(cross, 5, 0x706860);
  art.open(cross);
}

void two_pieces(const Artboard& art) {
  // The picture is half as wide again as it is high; the larger piece has its middle.
  constexpr Rect picture{0, 0, 1.5, 1};
  const Outline pieces[] = {jigsaw_piece({-0.58, 0.19, 0.76, 0.62}, 1, 0),
                            jigsaw_piece({0.94, 0.16, 0.4, 0.62})};
  planks(art, 0x28404c, 0x3c6070);
  for (const int index : {0, 1}) {
    jigsaw_panel(art, mapped(pieces[index], picture, quads::two_pieces[index]), index + 1);
  }
}

constexpr Set sets[] = {
    {"floating_underwater", floating_underwater},
    {"arcade_console", arcade_console},
    {"chalkboard", chalkboard},
    {"tvs_stack", tvs_stack},
    {"cross_puzzle", cross_puzzle},
    {"two_pieces", two_pieces},
};

}  // namespace

Sets warped_sets() { return sets; }

}  // namespace quorle::cli::sets
