/*
 * Draws lines, discs, polygons and stamps on small canvases and compares the outcome with areas
 * worked out by hand, with the source picture or with a second way of drawing. A callback fills a
 * Marks, which is then laid on the canvas in one go. The remaining tests work below that level, on
 * the two coverage kernels and on the points of smoothed or evenly spaced paths.
 */
#include <cmath>
#include <numbers>

#include "opencv_host/drawing/band.h"
#include "opencv_host/drawing/marks.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

using host::Ink;
using host::Marks;
using host::Path;

const Ink white_ink{{255, 255, 255}};
constexpr double pi = std::numbers::pi;

// The canvas is passed as a header that shares its pixels, so a caller that hands one in sees it
// change and may ignore the result. Without one, each call gets a fresh black canvas.
cv::Mat drawn(const std::function<void(Marks&)>& add, cv::Mat canvas = flat(100, 100, 0, CV_8UC1)) {
  Marks marks;
  add(marks);
  marks.draw_on(canvas);
  return canvas;
}

TEST(Marks, CoverTheirTrueArea) {
  const host::Sprite square(flat(64, 64, cv::Scalar::all(255)));
  const Path outer{{10.3F, 10.7F}, {90.3F, 10.7F}, {90.3F, 80.7F}, {10.3F, 80.7F}};
  const Path hole = host::regular_polygon({50, 40}, 20, 4, 0.3F);
  const Path huge{{-1e5F, -1e5F}, {1e5F, 1e5F}, {-1e5F, 1e5F}};
  const Path there_and_back{{10, 10}, {70, 90}, {10, 10}};
  // Areas are in fully white pixels. The line is 100 long and 3.5 wide, 350 in all, and its two
  // round ends add one disc of radius 1.75. The polygon is 80 by 70 less a square hole with
  // half-diagonals of 20, which is 800.
  const struct {
    const char* name;
    double area;
    std::function<void(Marks&)> add;
  } cases[] = {
      {"line", 350 + pi * 1.75 * 1.75,
       [](Marks& m) {
         m.line({10, 10}, {70, 90}, 3.5, white_ink);
       }},
      {"hairline", 30,
       [](Marks& m) {
         // About 103 pixels of the line cross the canvas; times 0.291 that makes 30, though no
         // pixel is covered fully.
         m.line({-50, 20.4F}, {150, 70}, 0.291F, white_ink);
       }},
      {"retraced line", (400 + pi * 4) / 2,
       [&](Marks& m) {
         // The way back covers the same pixels again, yet at half opacity they must count once, so
         // the area is half of one line's.
         m.line(there_and_back, 4, {white_ink.colour, 0.5F});
       }},
      {"disc", pi * 20.5 * 20.5,
       [](Marks& m) {
         m.disc({40.2F, 33.3F}, 20.5, white_ink);
       }},
      {"holed polygon", 5600 - 800,
       [&](Marks& m) {
         m.polygon({{outer, hole}}, white_ink);
       }},
      {"clipped polygon", 5000, [&](Marks& m) { m.polygon(huge, white_ink); }},
      {"turned stamp", 600,
       [&](Marks& m) {
         m.stamp(square, {{50, 50}, {30, 20}, 0.6F});
       }},
      {"not finite", 0,
       [](Marks& m) {
         m.line({NAN, 0}, {5, 5}, 3, white_ink);
       }},
  };
  for (const auto& [name, area, add] : cases) {
    // The tolerance is relative: for an area of 0 it is 0 as well, so the line with a NaN must
    // leave no trace.
    EXPECT_NEAR(cv::sum(drawn(add))[0] / 255, area, area * 0.015) << name;
  }
}

TEST(Marks, StampsCopyExactlyAndShrinkWithoutAliasing) {
  const cv::Mat picture = noise(100, 100);
  const host::Sprite sprite(picture);
  const auto stamped = [&](float side, host::Tint tint) {
    // Pixel centres lie at whole numbers, so a stamp 100 wide about 49.5 runs from -0.5 to 99.5
    // and meets the canvas pixel for pixel.
    const auto add = [&](Marks& m) {
      m.stamp(sprite, {{49.5F, 49.5F}, {side, side}}, {{10, 20, 30}}, tint);
    };
    return drawn(add, flat(100, 100, 0));
  };
  const cv::Rect middle(47, 47, 6, 6);
  EXPECT_TRUE(alike(stamped(100, host::Tint::none), picture));
  // Shrunk tenfold, noise has to average out to a middle grey; picking single samples would leave
  // values far from 127.
  EXPECT_TRUE(alike(stamped(10, host::Tint::none)(middle), flat(6, 6, {127, 127, 127}), {25}));
  EXPECT_TRUE(alike(stamped(100, host::Tint::flat), flat(100, 100, {10, 20, 30})));
}

TEST(Marks, AreDrawnInTheOrderOfTheirPlans) {
  const auto plan = [](std::size_t i, Marks& marks) {
    const auto n = static_cast<float>(i);
    // The plan's number is also its blue level, so where lines cross, the colour shows which one
    // was drawn last.
    marks.line({std::fmod(n * 7, 100.0F), 0}, {50, std::fmod(n * 13, 100.0F)}, 2, {{n, 0, 0}});
  };
  cv::Mat together = flat(100, 100, 0);
  cv::Mat one_by_one = together.clone();
  host::draw_in_order(together, 200, plan);
  for (std::size_t i = 0; i < 200; ++i) drawn([&](Marks& marks) { plan(i, marks); }, one_by_one);
  EXPECT_TRUE(alike(together, one_by_one));
}

// The vector kernel must lay every pixel as the plain one does, faint and full coverage included,
// over runs whose lengths are not whole numbers of vectors.
TEST(Marks, LayCoverageInLanesAsPixelByPixel) {
  cv::RNG rng(7);
  for (const int count : {1, 7, 33, 300}) {
    cv::Mat pixels(1, count, CV_8UC3);
    rng.fill(pixels, cv::RNG::UNIFORM, 0, 256);
    // The four samples past the end are compared as well, so a kernel that clears coverage beyond
    // its count is caught.
    cv::Mat_<float> coverage(1, count + 4);
    rng.fill(coverage, cv::RNG::UNIFORM, 0.0F, 1.0F);
    for (int x = 0; x < count; x += 5) coverage(x) = x % 2 == 0 ? 1.0F : 0.001F;
    const Ink ink{{rng.uniform(0.0F, 255.0F), 17.25F, 254.5F}, 0.8F};
    cv::Mat fast = pixels.clone();
    cv::Mat plain = pixels.clone();
    cv::Mat_<float> fast_coverage = coverage.clone();
    host::lay_by_coverage(fast.ptr<cv::Vec3b>(), fast_coverage[0], count, ink);
    host::lay_by_coverage_plainly(plain.ptr<cv::Vec3b>(), coverage[0], count, ink);
    EXPECT_EQ(cv::norm(fast, plain, cv::NORM_INF), 0) << count;
    EXPECT_EQ(cv::norm(fast_coverage, coverage, cv::NORM_INF), 0) << count;
    // Both kernels must leave the coverage they used at zero.
    EXPECT_EQ(cv::countNonZero(coverage.colRange(0, count)), 0) << count;
  }
}

TEST(Curves, FollowTheirPoints) {
  const Path corners = host::regular_polygon({0, 0}, 50, 8);
  for (const cv::Point2f point : host::curve_through(corners, host::Ends::closed)) {
    // The octagon's own sides come as near as 46.2 to the centre, so the curve must bulge out to
    // the circle between the corners.
    EXPECT_NEAR(host::length_of(point), 50, 0.2);
  }
  const Path rounded = host::curve_within(corners);
  EXPECT_EQ(rounded.front(), corners.front());
  EXPECT_EQ(rounded.back(), corners.back());
  // The path is 8 long, and 8 / 4.2 rounds to two steps of 4: the first ends one unit up the
  // second leg. The repeated point adds no length.
  EXPECT_EQ(host::evenly_spaced(Path{{0, 0}, {3, 0}, {3, 0}, {3, 5}}, 4.2F),
            (Path{{0, 0}, {3, 1}, {3, 5}}));
}

}  // namespace
}  // namespace quorle::testing
