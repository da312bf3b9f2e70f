// The sitter around her face: long auburn hair, a knitted jumper and a striped scarf.
#include <cmath>

#include "cli/stand_ins/sample/drawing.h"

namespace quorle::cli {
namespace {

using host::smooth_noise;

cv::Vec3f hair(float x, float y, float brightness) {
  const float sheen = spot(x, y, {-58, -104}, {70, 42}) + 0.6F * spot(x, y, {76, -78}, {50, 42}) +
                      0.8F * spot(x, y, {-126, 66}, {36, 52}) +
                      0.5F * spot(x, y, {126, 90}, {36, 46}) +
                      0.6F * spot(x, y, {-122, 180}, {50, 34});
  return mix(rgb(104, 48, 28), rgb(214, 132, 70), sheen) * (brightness * (1 - x / 900));
}

// Hair that flows between two guides of equally many points, strand by strand.
void draw_lock(Easel& easel, const Path& inner, const Path& outer, std::uint32_t seed) {
  constexpr int strands = 70;
  // A dark base goes under the strands, or what lies behind the lock would show between them.
  easel.fill(curve(inner) + reversed(curve(outer)),
             [](float x, float y) { return hair(x, y, 0.62F); });
  for (int strand = 0; strand < strands; ++strand) {
    // The strand's place between the guides is 0 on the inner one and 1 on the outer. The jitter
    // at each point makes it waver, by up to 0.07 of the lock's width.
    const float place = host::unit_noise(strand, 0, seed);
    Path through;
    for (int i = 0; i < std::ssize(inner); ++i)
      through.push_back(mix(inner[i], outer[i], place + 0.07F * host::signed_noise(strand, i, 40)));
    through.back().y += 26 * host::signed_noise(strand, 1, seed);
    // Smooth noise over the place gives neighbouring strands a common tone, and the last term sets
    // single strands apart.
    const float brightness =
        0.35F + 0.5F * smooth_noise(9 * place, 0, seed) + 0.5F * host::unit_noise(strand, 2, seed);
    // Strands get thinner as they are drawn, from 5 to about 0.9, so the fine ones lie on top of
    // the broad ones.
    easel.stroke(curve(through), mix(5.0F, 0.9F, static_cast<float>(strand) / strands),
                 [brightness](float x, float y) { return hair(x, y, brightness); });
  }
}

// Ribs are 11 wide at y = 290, where 420 / (y + 130) is 1, and about 8 wide at y = 178, where the
// jumper starts. The division needs y to stay above -130.
cv::Vec3f jumper(float x, float y) {
  // The ribs fan out over the shoulders, and each is a column of V-shaped stitches.
  const float rib = std::abs(std::remainder(x * 420 / (y + 130), 11.0F)) / 5.5F;
  // Shifting the rows by up to 6 from a rib's middle to its edge, one whole row, is what bends the
  // stitches into a V.
  const float stitch = std::abs(std::remainder(y + 6 * rib, 6.0F)) / 3;
  const float knit = 0.66F + 1.3F * rib * (1 - rib) * (0.5F + 0.7F * stitch);
  const float armpit = spot(std::abs(x), y, {166, 360}, {18, 100});
  const float light = 0.8F - x / 900 + 0.45F * spot(x, y, {-160, 240}, {110, 70}) - 0.5F * armpit -
                      0.5F * spot(x, y, {8, 236}, {130, 70});
  // The pattern follows the round of the body: at x = 180 it sits 36 higher than in the middle.
  const float yoke = y + x * x / 900;
  const float zigzag = yoke + std::abs(std::remainder(x, 28.0F));
  const float pattern =
      smooth_step(6, 4.5F, std::abs(zigzag - 318)) + smooth_step(3, 1.5F, std::abs(yoke - 338));
  return mix(rgb(22, 122, 140), rgb(240, 232, 214), pattern) * (knit * light);
}

cv::Vec3f neck(float x, float y) {
  const float shadow = spot(x, y, {12, 124}, {84, 62}) + 0.5F * smooth_step(0, 48, x);
  return mix(rgb(236, 182, 148), rgb(140, 82, 66), std::min(shadow, 1.0F));
}

// One turn of the scarf, which hangs `sag` lower in the middle than at its ends.
void draw_scarf_turn(Easel& easel, float top, float half_width, float sag) {
  constexpr float thickness = 34;
  // For the lowest turn, with top 196 and sag 52, this gives 248 in the middle. The last term
  // tilts the turn, leaving its right end about 19 lower than its left.
  const auto middle = [=](float x) {
    return top + sag * (1 - x * x / (half_width * half_width)) + x * sag / 500;
  };
  Path along;
  for (float x = -half_width; x <= half_width; x += 4) along.emplace_back(x, middle(x));
  easel.line(along, thickness, [=](float x, float y) {
    const float off = (y - middle(x)) / thickness;
    // The distance runs from 0 to 17 in a pattern that repeats every 34: yellow up to about 6.5,
    // then red, then a thin cream line from about 15.6. The terms in off bend the stripes, and
    // adding top shifts them from turn to turn.
    const float stripe = std::abs(std::remainder(x + 22 * off * off + 18 * off + top, 34.0F));
    cv::Vec3f colour = mix(rgb(208, 44, 42), rgb(248, 182, 48), smooth_step(7, 6, stripe));
    colour = mix(colour, rgb(255, 240, 214), smooth_step(15.2F, 16, stripe));
    const float folds = smooth_noise(x / 50, 7 * off + top, 41);
    // The light peaks a little above the turn's middle, at off = -0.125, and the lower edge is
    // darker than the upper, which makes the cloth look round.
    const float light = 0.86F + 0.25F * folds - 1.3F * off * (off + 0.25F) - x / 500;
    return colour * (std::max(light, 0.25F) * (0.93F + 0.14F * smooth_noise(x, y, 42)));
  });
}

void draw_earring(Easel& easel, float side) {
  easel.line(oval({88 * side, 76}, {7, 15}), 3, [side](float x, float y) {
    return mix(rgb(176, 116, 24), rgb(255, 240, 170), spot(x, y, {88 * side - 5, 80}, {14, 18}));
  });
}

}  // namespace

void draw_sitter(Easel& easel) {
  // The order is the depth: hair behind the head, body, neck, scarf, face, then the locks that
  // cover the sides of the face, and the earrings over the locks.
  easel.fill(symmetric(curve({{0, -146}, {-70, -126}, {-110, -50}, {-122, 80}, {-110, 220}})),
             rgb(34, 16, 14));
  easel.fill(symmetric(curve({{-40, 178}, {-110, 202}, {-180, 226}, {-216, 278}, {-232, 364}})),
             jumper);
  easel.fill(symmetric(curve({{-48, 90}, {-45, 150}, {-58, 200}, {0, 214}})), neck);
  // The lowest turn comes first. The middles lie at 248, 220 and 192, 28 apart at a thickness of
  // 34, so each later turn covers the upper edge of the one before.
  draw_scarf_turn(easel, 196, 92, 52);
  draw_scarf_turn(easel, 180, 80, 40);
  draw_scarf_turn(easel, 166, 66, 26);
  draw_face(easel);
  // Both locks start a little left of the middle, where the hair parts, and so the right one
  // sweeps across the forehead.
  draw_lock(easel,
            {{-26, -92},
             {-56, -72},
             {-80, -32},
             {-89, 22},
             {-86, 84},
             {-66, 146},
             {-76, 204},
             {-100, 256}},
            {{-16, -152},
             {-74, -136},
             {-116, -72},
             {-130, 6},
             {-148, 80},
             {-142, 140},
             {-160, 198},
             {-142, 250}},
            43);
  draw_lock(easel,
            {{-30, -94}, {22, -76}, {70, -42}, {89, 14}, {86, 84}, {66, 146}, {80, 208}, {98, 268}},
            {{-24, -152},
             {52, -146},
             {110, -88},
             {130, 0},
             {146, 84},
             {142, 144},
             {158, 204},
             {138, 258}},
            44);
  draw_earring(easel, -1);
  draw_earring(easel, 1);
}

}  // namespace quorle::cli
