// Behind the sitter: a mountain lake in the evening, with firs and a flowering meadow.
#include <cmath>

#include "cli/stand_ins/sample/drawing.h"

namespace quorle::cli {
namespace {

using host::smooth_noise;

// The level of the far waterline; y grows downwards. The mountains end at it, the lake begins at
// it, and the forest goes a little below it.
constexpr float shore = 104;
const cv::Point2f sun(-268, -58);

// The `index`th of a series of numbers from 0 to 1.
float chance(int index, std::uint32_t series) { return host::unit_noise(index, 0, series); }

// The ground between the heights that `height_at(x)` gives and the level `base`.
template <typename HeightAt>
Path skyline(float base, const HeightAt& height_at) {
  // The base runs from right to left and the top from left to right, so the outline does not cross
  // itself. It goes 2 beyond the view, which ends at 400 on either side, and so keeps its upright
  // edges out of the picture.
  Path outline{{402, base}, {-402, base}};
  for (float x = -402; x <= 402; x += 3) outline.emplace_back(x, height_at(x));
  return outline;
}

cv::Vec3f sky(float x, float y) {
  cv::Vec3f colour = mix(rgb(36, 92, 178), rgb(134, 186, 226), smooth_step(-270, -70, y));
  colour = mix(colour, rgb(255, 206, 150), smooth_step(-130, 30, y + x / 12));
  const float glow = spot(x, y, sun, {270, 190});
  colour = mix(colour, rgb(255, 228, 160), 0.8F * glow * glow);

  // Scaling y by 3 makes the clouds wider than they are high, and x / 4 tilts them: they climb 1
  // for every 12 to the right, as the warm band of the sky does.
  const float cloud = clouds(x + 900, 3 * y + x / 4 + 900, 150, 5, 6);
  const cv::Vec3f lit = mix(rgb(255, 244, 230), rgb(255, 196, 160), smooth_step(-200, -20, y));
  const cv::Vec3f vapour = mix(lit, rgb(158, 140, 178), smooth_step(0.6F, 0.82F, cloud));
  colour = mix(colour, vapour, 0.92F * smooth_step(0.5F, 0.66F, cloud));
  return mix(colour, rgb(255, 255, 244), std::min(3 * spot(x, y, sun, {34, 34}), 1.0F));
}

// Noise with sharp crests, from 0 to 1.
float crags(float x, float y) {
  const auto crest = [&](float scale, std::uint32_t seed) {
    // The crest lies where the noise passes 0.5 and falls to 0 at either extreme. The three
    // weights below add up to 1, which keeps the sum in the same range.
    return 1 - std::abs(2 * smooth_noise(x / scale, y / scale / 1.6F, seed) - 1);
  };
  return 0.6F * crest(46, 3) + 0.28F * crest(17, 4) + 0.12F * crest(6, 5);
}

float peaks(float x) {
  // A smaller y is higher, so the minimum picks the topmost slope. At x = 120 the peak at 110
  // gives -54.8 and the one at 250 gives -28.4, so the first one shows. The 22 keeps the valleys
  // from sinking further, before the noise moves the line by up to 13 either way.
  const auto peak = [&](float at, float top) { return top + 0.72F * std::abs(x - at); };
  return std::min({peak(250, -122), peak(385, -70), peak(110, -62), peak(-150, -40),
                   peak(-385, -34), 22.0F}) +
         26 * clouds(x, 0, 30, 4, 2) - 13;
}

cv::Vec3f mountain(float x, float y) {
  const float height = crags(x + y / 3, y);
  // The height is compared with that 2 units to the right. Ground that rises that way faces the
  // sun on the left and is lit; level ground gets half light.
  const float light = smooth_step(-0.07F, 0.07F, crags(x + y / 3 + 2, y) - height);
  const cv::Vec3f rock = mix(rgb(66, 74, 122), rgb(168, 130, 138), light);
  const cv::Vec3f snow = mix(rgb(156, 170, 216), rgb(255, 238, 226), light);
  // Snow is full where y + 70 * height is below 4 and gone above 14, so it reaches further down in
  // the hollows: to y = -10 at a height of 0.2, but to y = -52 at 0.8.
  const cv::Vec3f colour = mix(rock, snow, smooth_step(14, 4, y + 70 * height));
  return mix(colour, rgb(186, 166, 186), 0.85F * smooth_step(-20, 85, y));
}

cv::Vec3f forest(float x, float y) {
  const float crowns = smooth_noise(x / 2.5F, y / 5, 8) + smooth_noise(x / 26, y / 12, 9);
  return mix(rgb(58, 96, 110), rgb(24, 62, 58), smooth_step(50, shore, y)) *
         (0.7F + 0.36F * crowns);
}

cv::Vec3f lake(float x, float y) {
  const float out = y - shore;
  // Ripples lengthen towards the viewer, from 12 at the shore to 32 at 100 below it, and the root
  // spaces their rows wider too. The maximum keeps the root defined for a place just above the
  // shore.
  const float ripple = smooth_noise(x / (12 + out / 5), 9 * std::sqrt(std::max(out, 0.0F)), 11);
  cv::Vec3f colour = mix(rgb(238, 198, 170), rgb(38, 124, 164), smooth_step(5, 85, out));
  colour = mix(colour, rgb(30, 70, 78), smooth_step(34, 6, out + 22 * ripple - 8));
  const float glitter = spot(x, y, {sun.x, 160}, {60, 80}) * smooth_step(0.35F, 0.7F, ripple);
  return mix(colour * (0.84F + 0.3F * ripple), rgb(255, 248, 214), glitter);
}

float bank(float x) { return 214 - 0.00022F * x * x + 16 * smooth_noise(x / 90, 0, 12); }

cv::Vec3f meadow(float x, float y) {
  const float blades = smooth_noise((x + y / 5) / 1.6F, y / 11, 13);
  const float patches = smooth_noise(x / 60, y / 16, 14);
  return mix(rgb(168, 178, 62), rgb(40, 92, 36), smooth_step(170, 370, y + 70 * patches - 35)) *
         (0.68F + 0.55F * blades);
}

void draw_fir(Easel& easel, cv::Point2f foot, float height) {
  constexpr int boughs = 64;
  const cv::Point2f top(foot.x, foot.y - height);
  easel.fill({top, foot + cv::Point2f(height / 50, 0), foot - cv::Point2f(height / 50, 0)},
             rgb(48, 32, 26));
  // Boughs go on from the lowest to the highest, so that the upper ones overlap those below. Their
  // random lengths depend on the index and the rounded height, so two firs of equal height would
  // have the same boughs.
  for (int i = boughs; i > 0; --i) {
    const float side = i % 2 == 0 ? 1 : -1;
    const float way = static_cast<float>(i) / boughs;
    const float reach =
        height * (0.02F + 0.24F * way) * (0.55F + 0.45F * chance(i, cvRound(height)));
    const cv::Point2f root(top.x, top.y + 0.8F * height * way);
    const cv::Vec3f green = side < 0 ? rgb(58, 98, 48) : rgb(18, 52, 40);
    easel.stroke(curve({root, root + cv::Point2f(0.5F * side, 0.42F) * reach,
                        root + cv::Point2f(side, 0.5F) * reach}),
                 2 + reach / 4, [green](float x, float y) {
                   return green * (0.35F + 1.2F * smooth_noise(x / 1.5F, y / 3, 15));
                 });
  }
}

void draw_boat(Easel& easel) {
  easel.fill({{-178, 146}, {-178, 92}, {-152, 144}}, rgb(255, 250, 240));
  easel.fill({{-181, 145}, {-180, 100}, {-200, 145}}, rgb(226, 70, 48));
  easel.fill({{-204, 148}, {-148, 148}, {-156, 156}, {-196, 156}}, rgb(70, 36, 30));
}

void draw_flower(Easel& easel, cv::Point2f centre, float radius, int kind) {
  struct Kind {
    cv::Vec3f petal;
    cv::Vec3f heart;
    int petals;
  };
  const Kind kinds[] = {{rgb(232, 44, 30), rgb(30, 16, 24), 4},
                        {rgb(252, 250, 244), rgb(246, 186, 20), 9},
                        {rgb(250, 206, 40), rgb(150, 84, 16), 6},
                        {rgb(132, 92, 214), rgb(250, 236, 170), 5}};
  const auto& [petal, heart, petals] = kinds[kind % 4];
  easel.stroke(curve({centre, centre + cv::Point2f(0.4F, 2) * radius,
                      centre + cv::Point2f(0.2F, 4.5F) * radius}),
               radius / 5, rgb(30, 70, 28));
  for (int i = 0; i < petals; ++i) {
    const float angle = centre.x + 6.283F * static_cast<float>(i) / static_cast<float>(petals);
    const cv::Point2f tip(std::cos(angle), 0.8F * std::sin(angle));
    easel.stroke(curve({centre, centre + tip * radius}), 4.2F * radius / static_cast<float>(petals),
                 petal * (0.88F - 0.12F * (tip.x + tip.y)));
  }
  easel.fill(disc(centre, radius / 4), heart);
}

void draw_flowers(Easel& easel) {
  constexpr int flowers = 130;
  for (int i = 0; i < flowers; ++i) {
    // Squaring crowds the flowers at the back, and as the index grows they come nearer, larger and
    // on top of earlier ones. For i = 65, near is 0.25, which gives a place 49.5 below the bank's
    // edge and a radius of 5.625.
    const float near = static_cast<float>(i * i) / (flowers * flowers);
    const float x = (i % 2 == 0 ? 1.0F : -1.0F) * (150 + 250 * chance(i, 21));
    draw_flower(easel, {x, bank(x) + 12 + 150 * near}, 2.5F + 12 * near,
                cvFloor(4 * chance(i, 22)));
  }
}

void draw_bird(Easel& easel, cv::Point2f body, float span) {
  for (const float side : {-1.0F, 1.0F}) {
    easel.stroke(curve({body, body + cv::Point2f(0.45F * side, -0.4F) * span,
                        body + cv::Point2f(side, -0.25F) * span}),
                 span / 6, rgb(38, 40, 62));
  }
}

}  // namespace

void draw_landscape(Easel& easel) {
  // The layers go from back to front and overlap, so that no gap opens between them. The sky
  // reaches down to 40, below the lowest ridge at 35; the forest starts no lower than 96 and
  // covers the foot of the mountains at 104; the lake ends at 240, behind a bank whose edge is at
  // most 230.
  easel.fill(skyline(-240, [](float) { return 40.0F; }), sky);
  easel.fill(skyline(shore, peaks), mountain);
  easel.fill(skyline(shore + 4,
                     [](float x) {
                       return 34 + 56 * smooth_noise(x / 130, 0, 7) + 6 * chance(cvRound(x), 1);
                     }),
             forest);
  easel.fill(skyline(240, [](float) { return shore; }), lake);
  draw_boat(easel);
  easel.fill(skyline(360, bank), meadow);
  draw_fir(easel, {292, 212}, 150);
  draw_fir(easel, {356, 222}, 250);
  draw_fir(easel, {-374, 204}, 170);
  draw_flowers(easel);
  draw_bird(easel, {-196, -150}, 15);
  draw_bird(easel, {-236, -172}, 11);
  draw_bird(easel, {-166, -184}, 9);
}

}  // namespace quorle::cli
