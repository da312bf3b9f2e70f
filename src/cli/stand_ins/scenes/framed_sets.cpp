// A newspaper, a drawing pad, a road sign, film, a jigsaw and dice.
#include "cli/stand_ins/scenes/sets.h"
#include "scenes/quads.h"

namespace quorle::cli::sets {
namespace {

void newspaper_ad(const Artboard& art) {
  constexpr Hex ink = 0x282624;
  const Outline advert = box(Rect{234, 449, 1428, 1428});
  art.ground(mottled(0xe0d8c4, 0xf2ecdc, 500));
  art.letters("DAILY NEWS", {960, 190}, 170, ink);
  art.fill(box(Rect{90, 340, 1740, 12}), ink);
  art.rim(grown(advert, 16), 8, ink);
  for (const double left : {90, 685, 1280}) small_print(art, {left, 1960, 550, 340});
  art.grain(8);
  art.open(advert);
}

void hands_draw(const Artboard& art) {
  constexpr Quad lying{{1900, 1330}, {2760, 760}, {1936, 1384}, {2796, 814}};
  const auto part = [&](const Outline& outline) { return mapped(outline, unit_square, lying); };
  const Outline pencil = part({{0, 0.5}, {0.13, 0}, {1, 0}, {1, 1}, {0.13, 1}});
  const Outline sheet = box(Rect{330, 70, 2220, 1780});
  planks(art);
  panel(art, sheet, snow);
  slab(art, pencil, 0xe8c898);
  art.fill(part(box(Rect{0.13, 0, 0.87, 1})), 0xe8a820);
  art.fill(part({{0, 0.5}, {0.04, 0.35}, {0.04, 0.65}}), 0x303030);
  art.close(pencil);
}

void road_sign_2(const Artboard& art) {
  constexpr Point centre{1178, 687};
  art.ground(mottled(0x5c98d8, 0xd0e4f4, 700, 2.5F));
  art.fill(oval({400, 2500}, {1500, 520}), fade(0x789860, 0x284820));
  art.fill(oval({1800, 2600}, {1200, 480}), fade(0x5c8448, 0x203818));
  art.fill(box(Rect{1143, 687, 70, 1800}), sweep(0xc4c8cc, 0x585c64));
  art.fill(disc(centre, 500), fade(0xe03428, 0xa81c18));
  art.fill(disc(centre, 400), fade(snow, 0xe0e0dc));
  art.open(disc(centre, 400));
}

void film_strip(const Artboard& art) {
  art.ground(glow(0xfff4dc, 0xd8b888));
  art.fill(box(Rect{-8, 60, 2920, 1774}), 0x24160e);
  for (double x = 40; x < 2904; x += 200) {
    for (const double y : {120, 1654}) art.fill(box(Rect{x, y, 100, 120}, 20), 0xf0dcb8);
  }
  for (const Rect frame :
       {Rect{-40, 302, 530, 1290}, {612, 302, 1677, 1290}, {2411, 302, 486, 1290}}) {
    art.fill(box(frame, 30), glow(0x8c8478, 0x706458));
    art.open(box(frame, 30));
  }
  art.grain(10);
}

void puzzle_build_2(const Artboard& art) {
  // Both loose pieces lie on this grid.
  constexpr Rect cell{1664.5, 578.5, 172, 146};
  const Outline puzzle = box(Rect{646, 52, 1308, 1308});
  jigsaw_cuts(art, cell, art.everything());
  table_around(art, puzzle);
  const Outline gaps[] = {jigsaw_piece(cell), jigsaw_piece(cell, -5, -2)};
  for (const int index : {0, 1}) {
    const auto& [from, to] = scenes::quads::puzzle_build_2[index];
    jigsaw_gap(art, gaps[index]);
    jigsaw_panel(art, mapped(gaps[index], from, to));
  }
}

void die(const Artboard& art, Rect face) {
  const double edge = face.width / 14;
  const Outline body = grown(box(face, edge), edge);
  slab(art, body, fade(snow, 0xc8c4bc), edge);
  art.close(body);
  art.fill(box(face, edge), glow(snow, 0xe0e0e0));
  art.open(box(face, edge));
}

void dices(const Artboard& art) {
  art.ground(glow(0x2c7c50, 0x0c3420));
  art.grain(10);
  constexpr Quad tumbled{{260, 330}, {660, 210}, {380, 730}, {780, 610}};
  slab(art, box(tumbled, 70), fade(snow, 0xc8c4bc), 26);
  for (const Point pip :
       {Point{0.25, 0.25}, {0.75, 0.25}, {0.5, 0.5}, {0.25, 0.75}, {0.75, 0.75}}) {
    art.fill(mapped(disc(pip, 0.09), unit_square, tumbled), 0x181818);
  }
  die(art, {1030, 920, 946, 946});
  die(art, {865, 673, 304, 313});
}

constexpr Set sets[] = {
    {"newspaper_ad", newspaper_ad},     {"hands_draw", hands_draw},
    {"road_sign_2", road_sign_2},       {"film_strip", film_strip},
    {"puzzle_build_2", puzzle_build_2}, {"dices", dices},
};

}  // namespace

Sets framed_sets() { return sets; }

}  // namespace quorle::cli::sets
