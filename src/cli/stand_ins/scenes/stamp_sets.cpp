// A wax seal, a coin, a front page and water.
#include "cli/stand_ins/scenes/sets.h"
#include "opencv_host/core/noise.h"
#include "scenes/quads.h"

namespace quorle::cli::sets {
namespace {

constexpr Point middle{960, 960};

// A raised ring about the middle, lit from the top left.
void ridge(const Artboard& art, double radius, double width, Hex light, Hex dark) {
  const Brush soft{.opacity = 0.8, .softness = width / 3};
  art.rim(moved(disc(middle, radius), {width / 2, width / 2}), width, dark, soft);
  art.rim(moved(disc(middle, radius), {-width / 3, -width / 3}), width * 0.7, light, soft);
}

// The wax is grey: the scene colours whatever the second mask leaves open.
void wax_stamp_3(const Artboard& art) {
  art.ground(mottled(0xe2d4b6, 0xf6eedc));
  art.line(Outline{{-8, 240}, {960, 1080}, {1928, 240}}, 12, jet, {.opacity = 0.3, .softness = 7});
  art.grain(6);
  const Outline wax = blob(middle, 810, 0.06, 11);
  slab(art, wax, 0x181818, 22);
  art.fill(moved(grown(wax, -34), {-10, -12}), 0x484848, {.softness = 16});
  ridge(art, 680, 44, 0x8c8c8c, 0x080808);
  art.fill(disc(middle, 632), 0x0c0c0c, {.softness = 4});
  art.fill(disc({966, 968}, 616), 0x343434, {.softness = 6});
  art.mask().fill(disc(middle, 590), jet, {.softness = 10});
  art.open(wax, 2);
}

// The face is light, since the scene multiplies it by the relief, or by itself.
void coin(const Artboard& art) {
  art.ground(glow(0x2c3a54, 0x0a0e18));
  art.grain(6);
  slab(art, disc({968, 978}, 850), 0x6c5018, 26);
  art.fill(disc(middle, 850), fade(0xf2d888, 0xb08a34));
  ridge(art, 820, 22, 0xfff4c4, 0x70521a);
  Figure beads;
  Figure bead_shadows;
  constexpr int bead_count = 84;
  for (int bead = 0; bead < bead_count; ++bead) {
    const Outline outline = disc(around(middle, 756, 1.0 * bead / bead_count), 15);
    beads.add(outline);
    bead_shadows.add(moved(outline, {4, 6}));
  }
  art.fill(bead_shadows, 0x70521a);
  art.fill(beads, 0xfdeaa8);
  art.fill(disc(middle, 700), fade(0xffeaa0, 0xf0cc74));
  ridge(art, 700, 14, 0xfff4c4, 0x70521a);
  // Half closed, in the colour of the metal: the photo's blacks come out as bronze.
  art.mask().fill(disc(middle, 682), 0x8c6c24, {.softness = 3});
}

void newspaper(const Artboard& art) {
  // In thousandths of the picture's width and height.
  const auto part = [](Rect rect) {
    return mapped(box(rect), {0, 0, 1000, 1000}, scenes::quads::newspaper);
  };
  planks(art, 0x4c3420, 0x7c5a38);
  slab(art, part({-260, -240, 1620, 1700}), mottled(0xe4dfd0, 0xf2eee2, 700));
  Figure print;
  print.add(part({-230, -34, 1560, 6}));
  for (int word = 0; word < 5; ++word) print.add(part({-230 + word * 318.0, -150, 286, 84}));
  const auto column = [&](double left, double width, int first_line) {
    for (int line = first_line; line < 56; ++line) {
      const double ragged = 0.2 * host::unit_noise(line, cvRound(left), 3);
      print.add(part({left, line * 25.0, width * (line % 7 == 6 ? 0.5 : 1 - ragged), 9}));
    }
  };
  column(-230, 200, 0);
  for (const double left : {0, 343, 686}) column(left, 314, 41);
  column(1030, 300, 0);
  art.fill(print, 0x4c4a46, {.opacity = 0.85});
  art.rim(part({0, 0, 1000, 1000}), 5, 0x34322e);
  art.grain(7);
  art.open(part({12, 12, 976, 976}));
}

// Nearly white: only there does the scene let the subject keep its contrast.
void water_splash_2(const Artboard& art) {
  constexpr Point foot{1227, 1210};
  constexpr Hex water = 0x6ca4c8;
  art.ground(fade(0xf4fafe, snow));
  art.fill(below(art, 1130), fade(0xe4f0f8, 0xb4d2e6), {.softness = 14});
  for (double ring = 1; ring <= 7; ++ring) {
    const double radius = 440 + 42 * ring * ring;
    const Outline ripple =
        oval({foot.x, foot.y + 7 * ring * ring}, {radius, 12 + 7.6 * ring * ring});
    art.rim(ripple, 4 + 2 * ring, water, {.opacity = 0.5, .softness = 2 + ring});
  }
  Figure drops;
  for (int drop = 0; drop < 90; ++drop) {
    const auto chance = [drop](int which) { return host::unit_noise(drop, which, 12); };
    const double side = drop % 2 == 0 ? 1 : -1;
    const double flight = chance(0);
    const double height = 700 * chance(1) * flight * (1.6 - flight);
    drops.add(disc({foot.x + side * (400 + 560 * flight), foot.y - 20 - height},
                   4 + 15 * chance(2) * chance(2)));
  }
  art.fill(drops, water, {.opacity = 0.3});
  art.rim(drops, 3, water, {.opacity = 0.8});
}

constexpr Set sets[] = {
    {"wax_stamp_3", wax_stamp_3},
    {"coin", coin},
    {"newspaper", newspaper},
    {"water_splash_2", water_splash_2},
};

}  // namespace

Sets stamp_sets() { return sets; }

}  // namespace quorle::cli::sets
