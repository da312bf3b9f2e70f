// Surfaces whose light and shade bend the photo: middle grey leaves it where it is.
#include <array>
#include <cmath>

#include "cli/stand_ins/scenes/sets.h"
#include "opencv_host/core/noise.h"

namespace quorle::cli::sets {
namespace {

// A grey within `spread` levels of `level`, by chance.
Hex some_grey(double level, double spread, int column, int row) {
  return static_cast<Hex>(level + spread * host::signed_noise(column, row, 12)) * 0x010101;
}

// A cube seen from a corner; the faces are the top, the left and the right one.
void cube(const Artboard& art, Point centre, double edge, const std::array<Paint, 3>& faces) {
  const auto corner = [&](int index) { return around(centre, edge, (index - 2.5) / 6); };
  art.fill(Outline{centre, corner(0), corner(1), corner(2)}, faces[0]);
  art.fill(Outline{centre, corner(4), corner(5), corner(0)}, faces[1]);
  art.fill(Outline{centre, corner(2), corner(3), corner(4)}, faces[2]);
}

void reflection(const Artboard& art) {
  const Outline puddle = blob({1022, 1008}, 700, 0.08, 7);
  art.ground(mottled(0x4c4844, 0x7c766c, 70));
  art.grain(22);
  art.fill(grown(puddle, 40), 0x24221e, {.opacity = 0.8, .softness = 30});
  art.fill(puddle, rippled(0x667890, 0x8494a8, 9));
  art.mask().fill(grown(puddle, -12), jet, {.softness = 8});
}

// A ball lit from the upper left, in greys: the Overlays that lay the photo on it darken the photo
// towards the shadowed rim and keep it bright on the lit side, which makes it round.
Paint lit_ball() {
  return Paint([](Spot spot) {
    const double u = 2.0 * spot.across - 1;
    const double v = 2.0 * spot.down - 1;
    const double depth = std::sqrt(std::max(0.0, 1 - u * u - v * v));
    const cv::Vec3d towards_light = cv::normalize(cv::Vec3d(-0.45, -0.55, 0.7));
    const double lit = std::max(0.0, cv::Vec3d(u, v, depth).dot(towards_light));
    return cv::Vec3f::all(static_cast<float>(40 + 200 * lit));
  });
}

// There is no mask: the photo is overlaid, so it vanishes where the template is black.
void ballon(const Artboard& art) {
  art.ground(jet);
  Outline balloon = oval({960, 1040}, {690, 700});
  for (Point& point : balloon) point.x += (point.x - 960) * (1040 - point.y) / 4200;
  art.line(Outline{{960, 1800}, {940, 1870}, {965, 1930}}, 6, snow);
  art.fill(Outline{{960, 1710}, {1010, 1810}, {910, 1810}}, 0xc0c0c0);
  art.fill(balloon, lit_ball());
  art.line(arc({960, 1030}, 570, 0.56, 0.66), 60, snow, {.opacity = 0.9, .softness = 16});
}

void shatter_spiral(const Artboard& art) {
  constexpr int shards_per_turn = 11;
  const auto on_spiral = [](int step) {
    const double turns = 1.0 * step / shards_per_turn;
    return around({1280, 960}, 60 * std::pow(1.65, turns), turns);
  };
  art.ground(0xf0f0f0);
  Figure cracks;
  for (int step = 0; step < 7 * shards_per_turn; ++step) {
    const Outline shard{on_spiral(step), on_spiral(step + shards_per_turn),
                        on_spiral(step + shards_per_turn + 1), on_spiral(step + 1)};
    art.fill(shard, some_grey(220, 35, step, 0));
    cracks.add(shard);
  }
  art.rim(cracks, 4, 0x606060);
}

// There is no mask: the photo is overlaid, so it vanishes where the template is white.
void paint_splash_reflection(const Artboard& art) {
  constexpr Point centre{1518, 960};
  for (int index = 0; index < 26; ++index) {
    const auto chance = [index](int which) { return host::unit_noise(index, which, 14); };
    const Point unit = around({}, 1, index / 26.0);
    const Point drop{centre.x + unit.x * (1000 + 400 * chance(0)), centre.y + unit.y * 880};
    art.fill(disc(drop, 12 + 44 * chance(1)), glow(0x989898, 0x606060));
  }
  const Outline splash = blob(centre, 830, 0.28, 17, 3);
  art.fill(splash, rippled(0x787878, 0x8c8c8c, 4));
  art.rim(grown(splash, -8), 14, 0x505050, {.opacity = 0.6, .softness = 6});
}

void cube_reflection(const Artboard& art) {
  constexpr double edge = 230;
  const double pitch = edge * std::sqrt(3.0);
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 6; ++column) {
      cube(art, {(column + row % 2 / 2.0) * pitch, row * 1.5 * edge}, edge,
           {some_grey(160, 8, column, row), some_grey(128, 8, row, column),
            some_grey(98, 8, column, -row)});
    }
  }
}

void cube_reflection_2(const Artboard& art) {
  art.fill(oval({960, 1800}, {700, 110}), jet, {.opacity = 0.08, .softness = 40});
  cube(art, {960, 1000}, 890,
       {fade(0xb4b4b4, 0x909090), sweep(0x707070, 0x888888), sweep(0x686868, 0x505050)});
}

void abstract_triangles(const Artboard& art) {
  constexpr double pitch = 320;
  const auto node = [](int column, int row) {
    return Point{pitch * (column - 0.5 + 0.35 * host::signed_noise(column, row, 1)),
                 pitch * (row - 0.5 + 0.35 * host::signed_noise(column, row, 2))};
  };
  // Cool facets and warm ones, all close to middle grey.
  const auto facet = [](int index, int row) {
    const Hex tint = host::unit_noise(index, row, 3) < 0.7 ? 0x000c1a : 0x1a0a00;
    return some_grey(116, 22, index, row) + tint;
  };
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 7; ++column) {
      const Point from = node(column, row);
      const Point to = node(column + 1, row + 1);
      art.fill(Outline{from, node(column + 1, row), to}, facet(2 * column, row));
      art.fill(Outline{from, to, node(column, row + 1)}, facet(2 * column + 1, row));
    }
  }
}

constexpr Set sets[] = {
    {"reflection", reflection},
    {"ballon", ballon},
    {"shatter_spiral", shatter_spiral},
    {"paint_splash_reflection", paint_splash_reflection},
    {"cube_reflection", cube_reflection},
    {"cube_reflection_2", cube_reflection_2},
    {"abstract_triangles", abstract_triangles},
};

}  // namespace

Sets displaced_sets() { return sets; }

}  // namespace quorle::cli::sets
