/*
 * Builds the backgrounds and objects that the template sets share, out of fills, rims and lines on
 * an artboard. Later strokes cover earlier ones, on the picture and on the masks alike, so the
 * order of calls decides what lies on top and where the photo shows. Most objects rest on slab(),
 * which lays a shadow and then the shape over it.
 */
#include "cli/stand_ins/scenes/props.h"

#include <cmath>

#include "cli/stand_ins/shading.h"

namespace quorle::cli::sets {

void brick_wall(const Artboard& art, Hex dark, Hex light, Hex mortar) {
  constexpr int length = 240;
  constexpr int course = 84;
  art.ground(Paint([dark = colour_of(dark), light = colour_of(light)](Spot spot) {
    const int row = cvFloor(spot.y / course);
    // Odd rows are shifted by half a brick, which must agree with the joints drawn below: in row 1
    // the column changes at x = 120, where the first upright joint of that row stands. Otherwise
    // the tone would change in the middle of a brick.
    const int column = cvFloor(spot.x / length + 0.5 * (row % 2));
    const float firing = host::unit_noise(column, row, 2);
    return mix(dark, light, 0.5F * firing + 0.5F * clouds(spot.x, spot.y, 90, 3, 4));
  }));
  const Size size = art.everything().size();
  Figure joints;
  for (int row = 0; row * course < size.height; ++row) {
    const double top = row * course;
    joints.add({{0, top}, {size.width, top}});
    for (double x = row % 2 * length / 2.0; x < size.width; x += length) {
      joints.add({{x, top}, {x, top + course}});
    }
  }
  art.line(joints, 9, mortar);
  art.grain(12);
}

void planks(const Artboard& art, Hex dark, Hex light) {
  art.ground(mottled(dark, light, 900, 14));
  const Size size = art.everything().size();
  for (double y = 230; y < size.height; y += 330) {
    art.fill(box(Rect{0, y, size.width, 5}), jet, {.opacity = 0.35});
  }
}

void lights_out_of_focus(const Artboard& art, const Paint& ground, Hex light) {
  art.ground(ground);
  const Size size = art.everything().size();
  for (int index = 0; index < 28; ++index) {
    // `which` gives each property its own number from 0 to 1: two for the place, one for a radius
    // from 40 to 130 and one for an opacity from 0.08 to 0.3.
    const auto chance = [index](int which) { return host::unit_noise(index, which, 6); };
    art.fill(disc({size.width * chance(0), size.height * chance(1)}, 40 + 90 * chance(2)), light,
             {.opacity = 0.08 + 0.22 * chance(3), .softness = 9});
  }
}

Outline below(const Artboard& art, double horizon) {
  const Size size = art.everything().size();
  // The box overshoots the board by 8 pixels at the left, right and bottom, so that of its edges
  // just the horizon is seen, even when it is filled softly.
  return box(Rect{-8, horizon, size.width + 16, size.height - horizon + 8});
}

void shadow(const Artboard& art, const Outline& outline, double height) {
  // The shadow falls down and half as far to the right, as under a light from the top left, and
  // blurs more the higher the thing stands.
  art.fill(moved(outline, {height / 2, height}), jet, {.opacity = 0.45, .softness = height});
}

void slab(const Artboard& art, const Outline& outline, const Paint& paint, double height) {
  shadow(art, outline, height);
  art.fill(outline, paint);
}

void panel(const Artboard& art, const Outline& outline, const Paint& paint, int mask_number) {
  slab(art, outline, paint);
  art.open(outline, mask_number);
}

void glass_ball(const Artboard& art, Point centre, double radius, Hex rim) {
  art.fill(disc(centre, radius), glow(0x8c8c90, 0x6c7484));
  art.rim(disc(centre, radius * 0.98), radius / 25, rim, {.opacity = 0.8, .softness = radius / 50});
  art.rim(disc(centre, radius), 4, snow, {.opacity = 0.6});
  // Black opens the mask. The disc stops at 0.94 of the radius, which leaves the rim at 0.98
  // closed.
  art.mask().fill(disc(centre, radius * 0.94), jet, {.softness = radius / 40});
  // The highlights are drawn in white on both sheets: on the mask, white closes, so the photo
  // doesn't cover them.
  for (const Artboard& sheet : {art, art.mask()}) {
    sheet.line(arc(centre, radius * 0.82, 0.56, 0.67), radius / 14, snow, {0.75, radius / 60});
    sheet.line(arc(centre, radius * 0.86, 0.04, 0.2), radius / 25, snow, {0.4, radius / 50});
  }
}

void televisions(const Artboard& art, std::span<const Quad> screens) {
  constexpr Hex cabinets[] = {0x6b4a32, 0xd9d2c0, 0x34383f, 0xb5533c, 0x5d8583};
  std::size_t count = 0;
  for (const Quad& quad : screens) {
    // The bezel grows with the screen: a quad 320 pixels wide at the top gets 5 + 20 = 25.
    const double bezel = 5 + (quad.top_right.x - quad.top_left.x) / 16;
    const Outline screen = box(quad, 2 * bezel);
    const Outline cabinet = rounded(grown(box(quad), bezel), bezel);
    slab(art, cabinet, cabinets[count++ % std::size(cabinets)], bezel);
    art.rim(screen, bezel / 2, 0x141414);
    art.fill(screen, glow(0x929496, 0x5c6064));
    // Closing the whole cabinet first matters where sets overlap: it shuts the part of an earlier
    // screen that this one hides, before its own screen opens.
    art.close(cabinet);
    art.open(screen);
  }
}

void jigsaw_cuts(const Artboard& art, Rect cell, Rect area) {
  Figure pieces;
  // Rounding down starts at the piece that contains the area's corner, with a negative index if
  // the area begins before the cell. The cell needs a width and height above zero, as they divide
  // here and step the loops.
  for (int row = cvFloor((area.y - cell.y) / cell.height);
       cell.y + row * cell.height < area.y + area.height; ++row) {
    for (int column = cvFloor((area.x - cell.x) / cell.width);
         cell.x + column * cell.width < area.x + area.width; ++column) {
      // Every other piece: its neighbours share its cuts.
      if ((column + row) % 2 == 0) pieces.add(jigsaw_piece(cell, column, row));
    }
  }
  art.rim(pieces, 4, 0x504840, {.opacity = 0.75});
}

void table_around(const Artboard& art, const Outline& jigsaw) {
  // The jigsaw is added as a second outline within the first, which makes it a hole in the table.
  // The table reaches 8 pixels past the board to hide its outer edge.
  art.fill(Figure(grown(box(art.everything()), 8)).add(jigsaw),
           mottled(0x7a5434, 0xb08556, 900, 14));
  art.rim(jigsaw, 8, 0x40301c);
  art.open(jigsaw);
}

void jigsaw_gap(const Artboard& art, const Outline& piece) {
  art.fill(piece, 0x5c4028);
  art.close(piece);
}

void jigsaw_panel(const Artboard& art, const Outline& piece, int mask_number) {
  // A darker copy, shifted down, shows below the white face as the thickness of the card, and it
  // casts the shadow.
  slab(art, moved(piece, {3, 9}), 0x8c7c64);
  art.fill(piece, snow);
  art.open(piece, mask_number);
  art.rim(piece, 4, 0x8c8478);
}

void small_print(const Artboard& art, Rect area, double pitch, Hex ink) {
  Figure words;
  const double right = area.x + area.width;
  // A line is drawn if half a pitch still fits, and bars are 0.4 high, so none leaves the area:
  // with a height of 110 and a pitch of 44 there are two lines. The pitch must be above zero, or
  // the loops would not advance.
  for (double y = area.y; y + pitch / 2 < area.y + area.height; y += pitch) {
    for (double x = area.x; x + pitch < right;) {
      const double chance = host::unit_noise(cvRound(x), cvRound(y), 8);
      // A word is one to four pitches long, cut off at the right edge. The loop's condition keeps
      // even a cut word longer than one pitch.
      const double length = std::min(pitch * (1 + 3 * chance), right - x);
      words.add(box(Rect{x, y, length, 0.4 * pitch}));
      x += length + pitch / 2;
    }
  }
  art.fill(words, ink);
}

}  // namespace quorle::cli::sets
