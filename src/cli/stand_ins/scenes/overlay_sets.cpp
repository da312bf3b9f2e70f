// Skin, a space suit, denim, ice, a trading card and a camera.
#include "cli/stand_ins/scenes/sets.h"

namespace quorle::cli::sets {
namespace {

// A body in front of a dark studio wall; the tattoo shows on all of it.
void skin(const Artboard& art, const Outline& body) {
  art.ground(fade(0x38424c, 0x14181c));
  art.fill(body, glow(0xf4cca8, 0xd09c78));
  art.rim(body, 60, 0x38241c, {.opacity = 0.45, .softness = 36});
  art.grain(6);
  // The whole body opens, whatever is worn over it, so clothes have to be closed by the caller
  // after this.
  art.open(body);
}

void tattoo_1(const Artboard& art) {
  // The points with a negative y lie above the board, so its top edge cuts the body off and the
  // rounding up there stays out of sight.
  skin(art, rounded({{380, -600},
                     {1600, -600},
                     {1720, 1200},
                     {1380, 2500},
                     {1420, 3400},
                     {560, 3400},
                     {560, 2500},
                     {220, 1200}},
                    900));
  const Outline sleeve = rounded({{200, -200}, {1780, -200}, {1740, 480}, {230, 400}}, 60);
  slab(art, sleeve, sweep(0xf0f0ec, 0xb8bcc0), 24);
  // This must come after skin(): closed any earlier, the sleeve would be opened again together
  // with the body under it.
  art.close(sleeve);
}

void tattoo_2(const Artboard& art) {
  skin(art, rounded({{720, -300},
                     {1200, -300},
                     {1190, 480},
                     {1860, 720},
                     {1900, 2300},
                     {20, 2300},
                     {60, 720},
                     {730, 480}},
                    280));
  // A stretch below 1 draws the clouds out downwards: 40 pixels wide at 0.1 makes them about 400
  // high, which reads as strands.
  slab(art, oval({960, -60}, {400, 330}), mottled(0x20140c, 0x50341c, 40, 0.1F), 24);
}

void suit_up(const Artboard& art) {
  // The helmet's discs share this centre and are painted from the largest to the smallest, so each
  // leaves a ring of the one before: the gold one shows from 340 to 370.
  constexpr Point face{1159, 1100};
  lights_out_of_focus(art, fade(0x04060e, 0x1c3458), 0x80a8f0);
  art.fill(oval({1159, 2100}, {900, 660}), glow(0xf4f4f0, 0x8890a0));
  art.fill(box(Rect{1400, 1730, 220, 120}, 16), 0xc84030);
  // The collar goes down before the helmet, which reaches to y = 1100 + 460 = 1560 and so overlaps
  // all but the last 20 pixels of the collar's height.
  slab(art, box(Rect{829, 1440, 660, 140}, 60), sweep(0xa0a8b4, 0x485060));
  slab(art, disc(face, 460), glow(snow, 0xa0a8b8));
  art.fill(disc(face, 370), sweep(0xd8b058, 0x785820));
  art.fill(disc(face, 340), glow(0x405068, 0x080c14));
  art.open(disc(face, 340));
}

void pants_label(const Artboard& art) {
  const Outline label = box(Rect{172, 235, 1300, 1200}, 40);
  art.ground(mottled(0x1c3458, 0x40648c, 30, 0.15F));
  art.grain(26);
  // The threads keep clear of the label, which spans y from 235 to 1435. The seam at the right is
  // laid afterwards and covers them where they cross it.
  for (const double y : {110, 1580, 1630}) art.fill(box(Rect{0, y, 1920, 8}), 0xd09840);
  slab(art, box(Rect{1600, 60, 170, 1640}, 20), sweep(0x486c98, 0x203858));
  slab(art, label, mottled(0xc08c54, 0xe0b47c, 200));
  art.rim(grown(label, -36), 7, 0x70481c);
  // The stitching runs 36 pixels inside the label's edge and the photo starts at 70, so the
  // stitches stay uncovered.
  art.open(grown(label, -70));
}

// Frost along the edges of a block of ice, and a glint.
void frost(const Artboard& art, const Outline& block, Point glint) {
  // A wide, soft band just inside the edge makes the frost, and a thin, sharper one on the edge
  // itself keeps the outline of the block crisp.
  art.rim(grown(block, -30), 70, snow, {.opacity = 0.7, .softness = 36});
  art.rim(block, 8, snow, {.opacity = 0.9, .softness = 2});
  art.line(arc(glint, 140, 0.48, 0.77), 26, snow, {.opacity = 0.8, .softness = 6});
}

void ice_cube(const Artboard& art) {
  const Outline block = box(Rect{230, 40, 1460, 1440}, 240);
  art.ground(fade(0x0c2038, 0x4878a0));
  art.fill(oval({960, 1490}, {880, 130}), 0xb0d4ec, {.opacity = 0.6, .softness = 16});
  art.fill(block, mottled(0xdcecf8, snow, 240));
  art.open(block);
  // The frost goes on an asset of its own here, with a ground that covers all of it, while
  // ice_cube_2() paints the frost straight on the template.
  const Artboard ice = art.on("iceCubeMask");
  ice.ground(mottled(0x182028, 0x607080, 320));
  frost(ice, block, {480, 290});
}

void ice_cube_2(const Artboard& art) {
  // A quad lists its corners row by row, not round the outline: top left, top right, bottom left,
  // bottom right. In another order the block would be twisted.
  const Outline block = box(Quad{{470, 400}, {1640, 350}, {510, 1580}, {1690, 1540}}, 200);
  lights_out_of_focus(art, fade(0x283848, 0x90a8b8), snow);
  art.fill(oval({1077, 1570}, {760, 100}), 0xd8e8f0, {.opacity = 0.6, .softness = 16});
  art.fill(block, mottled(0x788898, 0xa0b0c0, 240));
  frost(art, block, {720, 620});
  // Black opens the mask. Filling it by hand instead of with open() gives a soft edge, and
  // shrinking the block by 50 keeps that edge off the ground around the ice.
  art.mask().fill(grown(block, -50), jet, {.softness = 26});
}

void card(const Artboard& art) {
  const Outline face = box(Rect{760, 70, 1360, 1780}, 60);
  const Outline picture = box(Rect{820, 130, 1240, 1299}, 24);
  planks(art, 0x18402c, 0x246040);
  slab(art, face, fade(0xf4d878, 0xc08c30));
  art.fill(picture, rippled(0x2858a8, 0x4880d0, 5));
  art.rim(picture, 10, 0x604414);
  art.letters("CHAMPION", {1440, 1560}, 120, 0x40280c);
  small_print(art, {900, 1680, 1080, 110}, 44, 0x805c20);
  // The photo starts 5 pixels inside the picture, half the width of the 10 pixel rim, so that the
  // rim still frames it.
  art.open(grown(picture, -5));
}

// The blurred photo shows in the front glass, the subject in the lens's middle.
void lens(const Artboard& art) {
  // All the rings are concentric and painted from the outside in, so a changed radius has to stay
  // between its neighbours': 850, 790, 730, 350, 338.
  constexpr Point centre{1103, 916};
  art.ground(glow(0x9098a0, 0x485058));
  slab(art, box(Rect{140, 240, 2600, 1400}, 120), mottled(0x18181a, 0x2c2c30, 14), 30);
  art.fill(box(Rect{2150, 400, 400, 220}, 24), fade(0xb0c4d4, 0x405060));
  slab(art, disc(centre, 850), sweep(0x686c74, 0x101012), 30);
  art.rim(disc(centre, 790), 10, 0xc0c4c8);
  art.fill(disc(centre, 730), glow(0xd0d4e0, 0x585070));
  art.rim(disc(centre, 350), 24, 0x101010);
  // Two masks open on the same centre: the template mask over the whole front glass, and mask 2
  // over the part within the dark ring at 350.
  art.open(disc(centre, 730));
  art.open(disc(centre, 338), 2);
}

// No entry gives an hd_size, so it stays empty, and scene_template() depends on these scenes
// having a size table.
constexpr Set sets[] = {
    {"tattoo_1", tattoo_1}, {"tattoo_2", tattoo_2},
    {"suit_up", suit_up},   {"pants_label", pants_label},
    {"ice_cube", ice_cube}, {"ice_cube_2", ice_cube_2},
    {"card", card},         {"lens", lens},
};

}  // namespace

// The span points at a constant with static storage, so it stays valid after the return, as does a
// reference to one of its entries.
Sets overlay_sets() { return sets; }

}  // namespace quorle::cli::sets
