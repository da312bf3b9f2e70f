// A newspaper, a drawing pad, a road sign, film, a jigsaw and dice.
#include <cmath>
#include <vector>

#include "cli/stand_ins/scenes/sets.h"
#include "scenes/quads.h"

namespace quorle::cli::sets {
namespace {

// The parts share one measure: the rule runs from x 90 to 1830, and three columns of 550 with gaps
// of 45 fill the same span.
void newspaper_ad(const Artboard& art) {
  constexpr Hex ink = 0x282624;
  const Outline advert = box(Rect{234, 449, 1428, 1428});
  art.ground(mottled(0xe0d8c4, 0xf2ecdc, 500));
  art.letters("DAILY NEWS", {960, 190}, 170, ink);
  art.fill(box(Rect{90, 340, 1740, 12}), ink);
  art.rim(grown(advert, 16), 8, ink);
  for (const double left : {90, 685, 1280}) small_print(art, {left, 1960, 550, 340});
  // Works on what the template holds so far, so it follows the ink; the mask is another asset and
  // gets no noise.
  art.grain(8);
  art.open(advert);
}

void hands_draw(const Artboard& art) {
  // The pencil is laid out in the unit square with its point at (0, 0.5). This quad makes it about
  // 1032 pixels long and 65 wide, and puts the point at (1918, 1357), on the sheet.
  constexpr Quad lying{{1900, 1330}, {2760, 760}, {1936, 1384}, {2796, 814}};
  const auto part = [&](const Outline& outline) { return mapped(outline, unit_square, lying); };
  const Outline pencil = part({{0, 0.5}, {0.13, 0}, {1, 0}, {1, 1}, {0.13, 1}});
  const Outline sheet = box(Rect{330, 70, 2220, 1780});
  planks(art);
  panel(art, sheet, snow);
  slab(art, pencil, 0xe8c898);
  // Paints the slab from 0.13 onwards, so the sharpened cone keeps its wood colour.
  art.fill(part(box(Rect{0.13, 0, 0.87, 1})), 0xe8a820);
  art.fill(part({{0, 0.5}, {0.04, 0.35}, {0.04, 0.65}}), 0x303030);
  // Hides the photo where the pencil lies over the sheet, so it has to follow the drawing of the
  // sheet.
  art.close(pencil);
}

void road_sign_2(const Artboard& art) {
  constexpr Point centre{1178, 687};
  art.ground(mottled(0x5c98d8, 0xd0e4f4, 700, 2.5F));
  art.fill(oval({400, 2500}, {1500, 520}), fade(0x789860, 0x284820));
  art.fill(oval({1800, 2600}, {1200, 480}), fade(0x5c8448, 0x203818));
  // The post starts at the centre of the sign; the discs must come later to cover its upper end.
  art.fill(box(Rect{1143, 687, 70, 1800}), sweep(0xc4c8cc, 0x585c64));
  art.fill(disc(centre, 500), fade(0xe03428, 0xa81c18));
  art.fill(disc(centre, 400), fade(snow, 0xe0e0dc));
  // Radius 400 rather than 500 keeps the photo off the red ring.
  art.open(disc(centre, 400));
}

void film_strip(const Artboard& art) {
  art.ground(glow(0xfff4dc, 0xd8b888));
  art.fill(box(Rect{-8, 60, 2920, 1774}), 0x24160e);
  // Gives 15 holes a row, at x 40 to 2840, each as wide as the gap after it.
  for (double x = 40; x < 2904; x += 200) {
    for (const double y : {120, 1654}) art.fill(box(Rect{x, y, 100, 120}, 20), 0xf0dcb8);
  }
  // Gaps of 122 pixels part the frames: 490 to 612 and 2289 to 2411. The first starts at -40, so
  // its rounded left corners fall outside the picture.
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
  // Five columns left and two rows up is an odd step, so the second piece has knobs where the
  // first has sockets. Its body starts at (804.5, 286.5).
  const Outline gaps[] = {jigsaw_piece(cell), jigsaw_piece(cell, -5, -2)};
  for (const int index : {0, 1}) {
    // The index ties each gap to its own quad, and the loose piece is the gap's outline mapped, so
    // their knobs agree.
    const auto& [from, to] = scenes::quads::puzzle_build_2[index];
    jigsaw_gap(art, gaps[index]);
    jigsaw_panel(art, mapped(gaps[index], from, to));
  }
}

// Where the pips of one to six lie on a face, from 0 to 1 across and down.
std::vector<Point> pips_of(int number) {
  const Point middle{0.5, 0.5};
  // The first two are diagonal opposites, which two and three rely on.
  const std::vector<Point> corners{{0.25, 0.25}, {0.75, 0.75}, {0.75, 0.25}, {0.25, 0.75}};
  switch (number) {
    case 1: return {middle};
    case 2: return {corners[0], corners[1]};
    case 3: return {corners[0], middle, corners[1]};
    case 4: return corners;
    case 5: return {corners[0], corners[1], corners[2], corners[3], middle};
    // Any number outside one to five ends up here and gives six pips.
    default: {
      std::vector<Point> six = corners;
      six.insert(six.end(), {{0.25, 0.5}, {0.75, 0.5}});
      return six;
    }
  }
}

// A face of a die, seen at a slant: a quad with rounded corners and its pips.
void die_face(const Artboard& art, const Quad& face, const Paint& paint, int pips) {
  // The reach follows the length of the top edge: 418 pixels on the tumbled die give about 38.
  const Outline body = rounded(box(face), 0.09 * std::hypot(face.top_right.x - face.top_left.x,
                                                            face.top_right.y - face.top_left.y));
  art.fill(body, paint);
  // Also hides a photo opened earlier by a die that this one overlaps.
  art.close(body);
  // Mapping the discs from the unit square slants and squeezes the pips with the face.
  for (const Point pip : pips_of(pips))
    art.fill(mapped(disc(pip, 0.085), unit_square, face), 0x1c1c1c, {.softness = 2});
}

// A die seen a little from above and from the right: the photo shows on the front face, and the
// top and the right face give it its depth.
void die(const Artboard& art, Rect face, int top_pips, int side_pips) {
  // For a face 946 wide, the edge is about 68 and the depth is 189 to the right and 170 up.
  const double edge = face.width / 14;
  const Point depth{face.width * 0.2, -face.height * 0.18};
  const Point top_left{face.x, face.y};
  const Point top_right{face.x + face.width, face.y};
  const Point bottom_right{face.x + face.width, face.y + face.height};
  const auto shifted = [&](Point p) { return Point{p.x + depth.x, p.y + depth.y}; };
  shadow(art, box(Rect{face.x, face.y + depth.y, face.width + depth.x, face.height - depth.y}),
         edge);
  // The near edge of this quad is the top edge of the front face, so the two faces join without a
  // gap.
  die_face(art, {shifted(top_left), shifted(top_right), top_left, top_right},
           fade(0xfbfaf6, 0xe4e0d8), top_pips);
  die_face(art, {top_right, shifted(top_right), bottom_right, shifted(bottom_right)},
           sweep(0xc4c0b8, 0x9c9890), side_pips);
  // Reaches half an edge past the photo, which covers the seams with the other two faces and
  // leaves a pale border.
  const Outline body = grown(box(face, edge), edge / 2);
  art.fill(body, fade(snow, 0xd8d4cc));
  art.close(body);
  art.fill(box(face, edge), glow(snow, 0xe0e0e0));
  // Has to follow the closing of the larger body, which would otherwise hide the photo again.
  art.open(box(face, edge));
}

void dices(const Artboard& art) {
  art.ground(glow(0x2c7c50, 0x0c3420));
  art.grain(10);
  // A third die, tumbled away, shows the pips that the photo hides on the others.
  constexpr Quad tumbled{{260, 330}, {660, 210}, {380, 730}, {780, 610}};
  // Its lower corners are the upper corners of the face above, so both faces meet in one edge.
  constexpr Quad tumbled_top{{200, 220}, {600, 100}, {260, 330}, {660, 210}};
  shadow(art, box(Quad{{200, 100}, {660, 100}, {380, 730}, {780, 610}}), 30);
  die_face(art, tumbled_top, fade(0xfbfaf6, 0xe4e0d8), 3);
  die_face(art, tumbled, fade(snow, 0xd8d4cc), 5);
  die(art, {1030, 920, 946, 946}, 2, 3);
  // Drawn last because it stands in front: it covers the large die around (1030, 920) to (1169,
  // 986) and closes the mask there before it opens its own face.
  die(art, {865, 673, 304, 313}, 6, 4);
}

constexpr Set sets[] = {
    {"newspaper_ad", newspaper_ad},     {"hands_draw", hands_draw},
    {"road_sign_2", road_sign_2},       {"film_strip", film_strip},
    {"puzzle_build_2", puzzle_build_2}, {"dices", dices},
};

}  // namespace

Sets framed_sets() { return sets; }

}  // namespace quorle::cli::sets
