// Face stickers. Each is drawn around the origin, which is where its anchor or its opening goes.
#include <cmath>

#include "cli/stand_ins/easel.h"
#include "cli/stand_ins/painters.h"

namespace quorle::cli {
namespace {

// Factors for x: parts that come in pairs are written once for positive x, and -1 mirrors them.
constexpr float sides[] = {1, -1};
const cv::Vec3f ink = rgb(24, 18, 22);
const cv::Vec3f chalk = rgb(255, 253, 248);
const cv::Vec3f gold = rgb(240, 190, 70);

// A sticker that reaches that far each way from the origin.
template <void (*draw)(Easel&), int across, int down>
cv::Mat sticker(const Commission&) {
  // The origin sits in the middle of the picture, so `across` and `down` are half sizes and must
  // hold the whole drawing. With 100 and 40 the view is 200 by 80 units and the picture 400 by 160
  // pixels.
  constexpr int pixels_per_unit = 2;
  Easel easel(cv::Rect(-across, -down, 2 * across, 2 * down));
  draw(easel);
  return easel.picture(cv::Size(2 * across, 2 * down) * pixels_per_unit);
}

// The same for the right-hand side of the face.
template <void (*draw)(Easel&), int across, int down>
cv::Mat right_sticker(const Commission& commission) {
  // The finished picture is mirrored, so light and details change sides too: a googly pupil
  // centred on x 9 ends up at -9, and highlights move to the upper right.
  cv::Mat picture = sticker<draw, across, down>(commission);
  cv::flip(picture, picture, 1);
  return picture;
}

// Turns run clockwise from straight up, with y pointing down: 0 gives (0, -1) and 0.25 gives (1,
// 0).
cv::Point2f towards(float turns) {
  const auto angle = static_cast<float>(2 * CV_PI) * turns;
  return {std::sin(angle), -std::cos(angle)};
}

// A colour with a highlight up and to the left of `centre`, darkening away from it.
Paint glossy(cv::Vec3f colour, cv::Point2f centre, float radius) {
  // Captures by value, because the paint is called after this function has returned. For a radius
  // of 48 around the origin the highlight lies at (-14.4, -16.8). The colour is scaled by 1.05
  // where the wide spot is 1 and by 0.5 where it is 0.
  return [=](float x, float y) {
    const cv::Point2f light = centre - cv::Point2f(0.3F, 0.35F) * radius;
    return mix(colour * (0.5F + 0.55F * spot(x, y, light, {2 * radius, 2 * radius})), chalk,
               0.8F * spot(x, y, light, {0.36F * radius, 0.28F * radius}));
  };
}

// Tips and notches alternate, starting with a tip that points up, so there are twice `points`
// corners. A radius of 14 with a waist of 0.26 puts the notches 3.64 from the centre.
Path star_outline(cv::Point2f centre, float radius, int points, float waist) {
  Path outline;
  for (int i = 0; i < 2 * points; ++i) {
    const float turns = static_cast<float>(i) / static_cast<float>(2 * points);
    outline.push_back(centre + towards(turns) * (i % 2 == 0 ? radius : radius * waist));
  }
  return outline;
}

// Hair on both sides that flows between two guides of equally many points.
void draw_hair(Easel& easel, const Path& first, const Path& second, int strands) {
  for (const float side : sides) {
    // Out along one guide and back along the other, so that the outline closes without crossing
    // itself.
    easel.fill(on_side(side, curve(first) + reversed(curve(second))), rgb(44, 28, 20));
    for (int strand = 0; strand < strands; ++strand) {
      Path through;
      for (int i = 0; i < std::ssize(first); ++i) {
        const float stray = 0.04F * host::signed_noise(strand, i, 1);
        // The first noise depends on the strand alone, so a hair keeps its place between the
        // guides from root to tip, and `stray` adds a slight wave at each point. `second` is read
        // at the indices of `first`, hence the need for equal lengths.
        through.push_back(mix(first[i], second[i], host::unit_noise(strand, 0, 2) + stray));
      }
      easel.stroke(on_side(side, curve(through)), 1.5F,
                   rgb(104, 68, 42) * (0.3F + host::unit_noise(strand, cvRound(side), 3)));
    }
  }
}

void sunglasses(Easel& easel) {
  for (const float side : sides) {
    const Path lens =
        on_side(side, loop({{12, -14}, {46, -25}, {84, -19}, {88, 12}, {62, 35}, {26, 25}}));
    easel.line(on_side(side, {{86, -14}, {100, -17}}), 5, gold * 0.8F);
    easel.fill(lens, [side](float x, float y) {
      // The distance is not mirrored, so the streak leans the same way on both lenses. At y 0 it
      // is centred on x 38 for side 1 and on x -62 for side -1.
      const float gleam = smooth_step(9, 6, std::abs(x - 50 * side + 0.7F * y + 12));
      const cv::Vec3f tint = mix(rgb(24, 14, 52), rgb(214, 84, 110), smooth_step(-20, 44, y));
      return translucent(mix(tint, chalk, 0.22F * gleam), 0.93F);
    });
    easel.line(lens, 3.4F, glossy(gold, {50 * side, 0}, 70));
  }
  easel.line(curve({{-13, -8}, {0, -13}, {13, -8}}), 3.4F, gold);
  easel.line({{-40, -25}, {40, -25}}, 2.6F, gold);
}

void moustache(Easel& easel) {
  // Both guides end at (88, -27), which draws the hair together into a pointed tip.
  draw_hair(easel, {{0, -10}, {18, -19}, {46, -7}, {72, 1}, {90, -9}, {88, -27}},
            {{0, 7}, {20, 16}, {50, 20}, {80, 13}, {97, -7}, {88, -27}}, 36);
}

// The mouth is at the origin; the top edge is level with the cheekbones and the bottom is the chin.
void beard(Easel& easel) {
  // Two passes leave the mouth free. On the middle line this one covers y 28 to 99, and the next
  // covers -32 to -14.
  draw_hair(easel, {{96, -92}, {76, -52}, {46, -28}, {28, 20}, {0, 28}},
            {{100, -92}, {98, -40}, {82, 14}, {48, 78}, {0, 99}}, 130);
  draw_hair(easel, {{0, -32}, {22, -32}, {44, -20}, {52, 8}},
            {{0, -14}, {18, -14}, {34, -10}, {44, 8}}, 24);
}

// It hangs below its anchor, the chin.
void bow_tie(Easel& easel) {
  for (const float side : sides) {
    easel.fill(
        on_side(side, loop({{4, 50}, {46, 28}, {86, 16}, {96, 58}, {86, 100}, {46, 88}, {4, 66}})),
        [](float x, float y) {
          // Dots sit 20 apart in rows 15 apart, and each row is shifted by 10 against the last:
          // row 0 has a dot at x 0, row 1 at x 10. The remainder is the signed distance to the
          // nearest dot. Looking at the nearest row is enough, as a dot's reach of 4.2 is less
          // than half the row spacing.
          const float row = std::round(y / 15);
          const float dot = std::hypot(std::remainder(x + 10 * row, 20.0F), y - 15 * row);
          const float fold =
              spot(std::abs(x), y, {10, 58}, {62, 9}) + spot(x, y, {0, 58}, {40, 60}) / 2;
          return mix(rgb(112, 52, 186), chalk, smooth_step(4.2F, 3.4F, dot)) * (1 - 0.45F * fold);
        });
  }
  // The knot comes last, to cover the inner ends of both wings at x 4.
  easel.fill(oval({0, 58}, {15, 20}), glossy(rgb(124, 60, 200), {0, 58}, 22));
}

void clown_nose(Easel& easel) {
  easel.fill(disc({0, 0}, 48), glossy(rgb(240, 30, 36), {0, 0}, 48));
}

void googly_eye(Easel& easel) {
  easel.fill(disc({0, 0}, 49), ink);
  easel.fill(disc({0, 0}, 46), glossy(chalk * 1.1F, {0, 0}, 60));
  // The pupil reaches about 36 from the centre, 12 of offset plus 24 of radius, and so stays
  // inside the white.
  easel.fill(disc({9, 8}, 24), glossy(rgb(30, 26, 40), {9, 8}, 24));
}

void bushy_brow(Easel& easel) {
  for (int i = 0; i < 90; ++i) {
    // `way` runs along the brow from x 54 to x -34. The arch adds 15 to y at either end and
    // nothing halfway, which lifts the middle. Hairs lean over as `way` grows: the tip is offset
    // by (-10, -19) at 0 and by (-24, -5) at 1, where it reaches x -58, just inside the picture's
    // 60.
    const float way = host::unit_noise(i, 0, 4);
    const float arch = 60 * (way - 0.5F) * (way - 0.5F);
    const cv::Point2f root(54 - 88 * way, 4 + arch + 7 * host::signed_noise(i, 1, 4));
    easel.stroke(curve({root, root + cv::Point2f(-4 - 8 * way, -11 + 4 * way),
                        root + cv::Point2f(-10 - 14 * way, -19 + 14 * way)}),
                 3, rgb(74, 48, 30) * (0.3F + host::unit_noise(i, 2, 4)));
  }
}

void lipstick(Easel& easel) {
  // The lower lip uses this line as its top edge and the upper lip passes through the same points,
  // so the lips meet. It is stroked last, over the seam.
  const Path parting = curve({{-99, -18}, {-50, -14}, {0, -8}, {50, -14}, {99, -18}});
  easel.fill(curve({{-99, -18}, {-56, 32}, {0, 49}, {56, 32}, {99, -18}}) + reversed(parting),
             glossy(rgb(232, 24, 64), {14, 44}, 70));
  easel.fill(symmetric(curve({{0, -38}, {-24, -48}, {-60, -36}, {-99, -18}, {-50, -14}, {0, -8}})),
             glossy(rgb(196, 16, 52), {0, -10}, 60));
  easel.stroke(parting, 5, rgb(84, 6, 24));
}

// For the left cheek, whose outer and lower parts lie off the face.
void blush(Easel& easel) {
  // No outline here: the patch ends where the spot fades to transparent.
  easel.fill_view([](float x, float y) {
    return translucent(rgb(255, 84, 112), 0.75F * spot(x, y, {-4, -14}, {38, 26}));
  });
  for (const float x : {-16.0F, -4.0F, 8.0F})
    easel.stroke(curve({{x + 3, -21}, {x - 3, -7}}), 2.4F, translucent(chalk, 0.8F));
}

// Half of a carnival mask, for the left eye.
void eye_mask(Easel& easel) {
  // The side at x 100 lies on the picture's edge, so that the mirrored half can join on there.
  const Path outline = curve(
      {{100, -44}, {50, -74}, {-30, -80}, {-97, -96}, {-88, 0}, {-40, 62}, {30, 62}, {100, 22}});
  easel.fill(outline, [](float x, float y) {
    // Distance to the nearer of two sets of diagonals, where x + y or x - y is a multiple of 30.
    // It is 0 at (15, 15), on a gold line, and 15 at (15, 0), the middle of a diamond.
    const float lattice =
        std::min(std::abs(std::remainder(x + y, 30.0F)), std::abs(std::remainder(x - y, 30.0F)));
    return mix(mix(rgb(20, 130, 160), rgb(84, 30, 150), smooth_step(70, -70, y)), gold,
               0.7F * smooth_step(2, 1, lattice));
  });
  easel.line(outline, 7, gold);
}

// The eyes lie a third of the way down the face, and the tip of the nose a little below its middle.
void tiger_paint(Easel& easel) {
  easel.fill_view([](float x, float y) {
    // With x folded over, one spot at 46 serves both eyes.
    const float out = std::abs(x);
    const float muzzle = spot(x, y, {0, 62}, {64, 52});
    const float openings = spot(out, y, {46, -38}, {34, 17}) + spot(x, y, {0, 54}, {52, 22});
    // The factor of 9 keeps the paint at its full 0.8 until the wide spot drops below about 0.09,
    // so the fade is confined to the rim. The last factor clears the paint around the eyes and the
    // mouth.
    return translucent(
        mix(rgb(250, 134, 20), chalk, std::min(2 * muzzle, 1.0F)),
        std::min(9 * spot(x, y, {0, 0}, {102, 112}), 0.8F) * smooth_step(0.7F, 0.2F, openings));
  });
  for (const float side : sides) {
    // Cheek stripes shorten downwards: the one at y -14 runs from x 95.5 to 40.5, the one at 26
    // from 85.5 to 50.5.
    for (const float y : {-14.0F, 6.0F, 26.0F})
      easel.stroke(on_side(side, curve({{92 - y / 4, y}, {70, y + 2}, {44 + y / 4, y + 12}})), 8,
                   ink);
    // Here the outer end widens with y, to x 38 at -96 and x 54 at -80.
    for (const float y : {-96.0F, -80.0F})
      easel.stroke(on_side(side, curve({{3, y + 8}, {18, y}, {y + 134, y + 2}})), 7, ink);
  }
}

// The tip of the nose is at the origin.
void whiskers(Easel& easel) {
  for (const float side : sides) {
    // `lean` fans the hairs out: they start at y 9, 14 and 19 and end at -12, 10 and 32.
    for (const float lean : {-1.0F, 0.0F, 1.0F}) {
      easel.stroke(
          on_side(side, curve({{28, 14 + 5 * lean}, {60, 8 + 12 * lean}, {96, 10 + 22 * lean}})), 3,
          ink);
    }
  }
  easel.fill(loop({{-19, -7}, {0, -11}, {19, -7}, {10, 7}, {0, 13}, {-10, 7}}),
             glossy(rgb(70, 40, 52), {0, 0}, 20));
}

// Rays and sparkles around the head, which shows through the middle.
void halo(Easel& easel) {
  easel.fill_view([](float x, float y) {
    const float radius = std::hypot(x, y);
    // A whole number of rays, 22, lets the pattern join up where atan2 jumps from pi to -pi. The
    // steps below clear the middle within 88, fade the glow to nothing at 180, the picture's own
    // reach, and remove it below y 90.
    const float rays = smooth_step(-0.4F, 0.4F, std::sin(22 * std::atan2(y, x)));
    return translucent(rgb(255, 226, 120), (0.3F + 0.6F * rays) * smooth_step(88, 108, radius) *
                                               smooth_step(180, 104, radius) *
                                               smooth_step(90, 20, y));
  });
  // Nine sparkles, 24 degrees apart, span 96 degrees to either side of the top. Even ones are
  // larger and farther out. Parity is tested against 0, since -3 % 2 is -1.
  for (int i = -4; i <= 4; ++i) {
    const cv::Point2f place = towards(static_cast<float>(i) / 15) * (i % 2 == 0 ? 150 : 126);
    easel.fill(star_outline(place, i % 2 == 0 ? 14 : 9, 4, 0.26F), chalk);
  }
}

// These three hang from the line between the lips.
void fang(Easel& easel) {
  // Two curves that meet at (0, 66) keep the tip sharp, where a single one would round it.
  const Path tooth = curve({{-17, 0}, {-13, 32}, {0, 66}}) + curve({{0, 66}, {13, 32}, {17, 0}});
  easel.fill(tooth, glossy(chalk * 1.1F, {0, 26}, 40));
  easel.line(tooth, 2, translucent(ink, 0.5F));
}

void buck_teeth(Easel& easel) {
  for (const float side : sides) {
    // The inner edge at x 1 leaves a gap of 2 between the teeth, which their two 2.4 wide outlines
    // close into one dark seam.
    const Path tooth =
        on_side(side, curve({{1, 0}, {1, 40}, {8, 54}, {38, 54}, {46, 40}, {44, 0}}));
    easel.fill(tooth, glossy(chalk * 1.1F, {22 * side, 26}, 50));
    easel.line(tooth, 2.4F, translucent(ink, 0.6F));
  }
}

void tongue(Easel& easel) {
  easel.fill(loop({{-40, 0}, {0, -3}, {40, 0}, {45, 44}, {28, 84}, {0, 94}, {-28, 84}, {-45, 44}}),
             glossy(rgb(250, 104, 128), {0, 56}, 58));
  easel.stroke(curve({{0, 0}, {1, 30}, {0, 62}}), 4, rgb(176, 52, 80));
}

void daisy(Easel& easel) {
  // Each petal is finished before the next, grey first and a narrower white on top, so its grey
  // edge stands out against the petal it overlaps.
  for (int petal = 0; petal < 12; ++petal) {
    const Path spine = curve({{0, 0}, towards(static_cast<float>(petal) / 12) * 48});
    easel.stroke(spine, 16, rgb(196, 190, 206));
    easel.stroke(spine, 13, chalk);
  }
  easel.fill(disc({0, 0}, 14), glossy(rgb(255, 196, 30), {0, 0}, 14));
}

// Right-hand entries reuse the left-hand drawing. The bow tie is drawn between y 16 and 100, yet
// its picture also extends 104 upwards, because the anchor has to be the centre.
constexpr Painter painters[] = {
    {"sticker_sunglasses", sticker<sunglasses, 100, 40>},
    {"sticker_moustache", sticker<moustache, 100, 30>},
    {"sticker_beard", sticker<beard, 100, 100>},
    {"sticker_bow_tie", sticker<bow_tie, 100, 104>},
    {"sticker_clown_nose", sticker<clown_nose, 50, 50>},
    {"sticker_left_googly_eye", sticker<googly_eye, 50, 50>},
    {"sticker_right_googly_eye", right_sticker<googly_eye, 50, 50>},
    {"sticker_left_bushy_brow", sticker<bushy_brow, 60, 30>},
    {"sticker_right_bushy_brow", right_sticker<bushy_brow, 60, 30>},
    {"sticker_lipstick", sticker<lipstick, 100, 50>},
    {"sticker_left_blush", sticker<blush, 50, 50>},
    {"sticker_right_blush", right_sticker<blush, 50, 50>},
    {"sticker_left_eye_mask", sticker<eye_mask, 100, 100>},
    {"sticker_right_eye_mask", right_sticker<eye_mask, 100, 100>},
    {"sticker_tiger_paint", sticker<tiger_paint, 100, 110>},
    {"sticker_whiskers", sticker<whiskers, 100, 110>},
    {"sticker_halo", sticker<halo, 180, 180>},
    {"sticker_fang", sticker<fang, 20, 70>},
    {"sticker_buck_teeth", sticker<buck_teeth, 50, 60>},
    {"sticker_tongue", sticker<tongue, 50, 96>},
    {"sticker_daisy", sticker<daisy, 50, 50>},
};

}  // namespace

// The span refers to the table above, which has static storage and so outlives the call.
Painters sticker_painters() { return painters; }

}  // namespace quorle::cli
