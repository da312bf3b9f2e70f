// Copying, scaling, drawing, levels and rank filters.
#include <opencv2/imgproc.hpp>

#include "opencv_host/basic/morphology.h"
#include "opencv_host/basic/resize.h"
#include "runtime/recipe.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

// cv::Mat makes a single column of a vector, so the transpose is what turns {1, 2, 3, 4} into a
// picture four wide and one high.
cv::Mat row(std::initializer_list<uchar> samples) {
  return cv::Mat(std::vector(samples), true).t();
}

TEST(Copying, MovesPixelsByTheRulesForEdges) {
  using host::Border;
  // Puts the samples 2 and 3, taken from x = 1, at the left of a strip four wide and leaves two
  // columns on the right to the border rule: replicate gives 3 3, reflect 3 2 and wrap 2 3.
  const auto bordered = [](Border border) {
    return [=](Image in, Image out) {
      host::copyMakeBorder(in, out, {1, 0, 2, 1}, {0, 0, 4, 1}, {.right = 2}, border);
    };
  };
  // The output starts with the input's samples: in the first case three samples move to x = 1
  // while the 1 at x = 0 stays.
  const std::pair<Worker, cv::Mat> cases[] = {
      {[](Image in, Image out) {
         host::copyTo(in, out, {0, 0, 3, 1}, {1, 0});
       },
       row({1, 1, 2, 3})},
      {[](Image in, Image out) {
         // Cutting the source at the left edge shifts the destination too: x = -1 holds nothing,
         // so the sample from x = 0 lands at 3, not at 2.
         host::copyTo(in, out, {-1, 0, 2, 1}, {2, 0});
       },
       row({1, 2, 3, 1})},
      {[](Image in, Image out) {
         host::copyTo(in, out, {3, 0, 9, 1}, {0, 0});
       },
       row({4, 2, 3, 4})},
      {[](Image in, Image out) {
         // An empty source leaves the output as it was, even when the destination is far beyond
         // the range of an integer.
         host::copyTo(in, out, {0, 0, 0, 1}, {1e300, 0});
       },
       row({1, 2, 3, 4})},
      {[](Image in, Image out) {
         // Beyond the picture the samples are mirrored with the edge repeated: 2 1 before it and 4
         // 3 after it.
         host::trim(in, out, {-2, 0, 8, 1});
       },
       row({2, 1, 1, 2, 3, 4, 4, 3})},
      {[](Image in, Image out) {
         host::tile(in, out, {6, 1}, host::Repeat::plain);
       },
       row({1, 2, 3, 4, 1, 2})},
      {[](Image in, Image out) {
         host::tile(in, out, {6, 1}, host::Repeat::mirrored);
       },
       row({1, 2, 3, 4, 4, 3})},
      {[](Image in, Image out) { host::flip(in, out, host::Flip::left_right); }, row({4, 3, 2, 1})},
      {bordered(Border::replicate), row({2, 3, 3, 3})},
      {bordered(Border::reflect), row({2, 3, 3, 2})},
      {bordered(Border::wrap), row({2, 3, 2, 3})},
  };
  for (const auto& [work, expected] : cases)
    EXPECT_TRUE(alike(applied(row({1, 2, 3, 4}), work), expected)) << expected;
}

TEST(Copying, FractionalCellsLeaveNoLineBetweenThem) {
  const Workbench bench;
  for (const int cells : {2, 3, 7, 10}) {
    const double side = 101.0 / cells;
    const Image cell = flat_image({side, side}, white);
    const Image canvas = host::create_image({101, 101});
    for (int i = 0; i < cells * cells; ++i) {
      // Cell 5 of a 3 by 3 grid is row 1, column 2, so with a side of 33.67 it starts at (67.33,
      // 33.67). Neighbouring cells share the pixels on such a border, and their partial coverages
      // have to add up to full white.
      const auto [down, across] = std::div(i, cells);
      host::copyTo(cell, canvas, {0, 0, side, side}, {across * side, down * side});
    }
    EXPECT_TRUE(alike(pixels_of(canvas), flat(101, 101, cv::Scalar::all(255)))) << cells;
  }
}

TEST(Resize, AveragesWhenShrinkingAndGivesSpritesNoDarkFringe) {
  EXPECT_TRUE(alike(applied(row({0, 90, 0, 30, 60, 90}),
                            [](Image in, Image out) {
                              // Each output sample is the mean of three: 0, 90, 0 gives 30 and 30,
                              // 60, 90 gives 60. The height of 0.2 still yields one row.
                              host::resize(in, out, {2, 0.2});
                            }),
                    row({30, 60})));
  // The right column is transparent black. Weighted by alpha it adds nothing to the colour, which
  // stays 200, 100, 50 while alpha halves to 127; an unweighted mean would darken the colour to
  // 100, 50, 25.
  cv::Mat sprite = flat(2, 2, {}, CV_8UC4);
  sprite.col(0) = cv::Scalar(200, 100, 50, 254);
  EXPECT_TRUE(alike(applied(sprite,
                            [](Image in, Image out) {
                              host::resize(in, out, {1, 1});
                            }),
                    flat(1, 1, {200, 100, 50, 127}, CV_8UC4)));
  for (const Size size : {Size{0, 5}, {1e9, 5}, {NAN, 5}}) {
    EXPECT_TRUE(fails_naming("resize: ", [&] {
      applied(sprite, [&](Image in, Image out) { host::resize(in, out, size); });
    }));
  }
}

// With OpenCV's resampling, one axis at a time.
cv::Mat plainly_resized(const cv::Mat& pixels, cv::Size size) {
  cv::Mat result;
  pixels.convertTo(result, CV_32F);
  // A power of 1 multiplies the colours by alpha and -1 divides them again, so the resampling in
  // between weights them by opacity. The Mat4f shares its samples with result, so the loop changes
  // result itself.
  const auto reweigh = [&](double power) {
    if (result.channels() != 4) return;
    for (cv::Vec4f& pixel : cv::Mat4f(result)) {
      for (int c = 0; c < 3; ++c) pixel[c] *= std::pow(pixel[3], power);
    }
  };
  reweigh(1);
  for (const cv::Size step : {cv::Size(size.width, pixels.rows), size}) {
    // At most one axis changes per step, so the areas tell whether it shrinks. From 90x20 to
    // 31x77, the first step goes down to 31x20 by averaging and the second up to 31x77 by cubic
    // interpolation.
    const bool shrinks = step.area() < result.size().area();
    cv::resize(result, result, step, 0, 0, shrinks ? cv::INTER_AREA : cv::INTER_CUBIC);
  }
  reweigh(-1);
  result.convertTo(result, pixels.depth());
  return result;
}

TEST(Resize, MatchesPlainResampling) {
  const std::pair<cv::Size, cv::Size> cases[] = {
      {{90, 70}, {45, 35}}, {{90, 70}, {83, 9}}, {{90, 70}, {1, 1}}, {{31, 40}, {75, 131}},
      {{90, 20}, {31, 77}}, {{9, 70}, {40, 70}}, {{1, 3}, {17, 50}}};
  for (const int type : {CV_8UC1, CV_8UC3, CV_8UC4, CV_32FC1, CV_32FC3}) {
    for (const auto& [from, to] : cases) {
      // Kept clear of transparency, where the colours are anyone's guess.
      const cv::Mat picture = noise(from.width, from.height, type) / 2 + cv::Scalar::all(100);
      const Tolerance rounding{CV_MAT_DEPTH(type) == CV_8U ? 1 : 0.01};
      EXPECT_TRUE(alike(host::resized(picture, to), plainly_resized(picture, to), rounding))
          << type << from << to;
    }
  }
}

TEST(Autocrop, KeepsTheMarginWithinTheImageAndAnEmptyOneWhole) {
  const auto crop = [](Image in, Image out) { host::autocrop(in, out, 3); };
  cv::Mat picture = flat(20, 20, {9, 9, 9, 0}, CV_8UC4);
  EXPECT_TRUE(alike(applied(picture, crop), picture));
  // The block covers columns 1 to 4 and rows 8 and 9. A margin of 3 gives rows 5 to 12, but on the
  // left it stops at column 0, which leaves 8 by 8 pixels from (0, 5).
  picture(cv::Rect(1, 8, 4, 2)) = cv::Scalar::all(1);
  EXPECT_TRUE(alike(applied(picture, crop), picture(cv::Rect(0, 5, 8, 8))));
}

TEST(Draw, ShapesCoverTheirAreaInTheirColour) {
  const auto painted_area = [](const Worker& draw) {
    return cv::sum(applied(flat(60, 60, 0, CV_8UC1), draw)) / 255;
  };
  const Colour red{.red = 255};
  const cv::Scalar disc = painted_area([&](Image, Image out) {
    host::draw_circle(out, {30, 0}, 20, red);
  });
  // The centre lies on the top edge, so half the disc shows: half of pi * 20 * 20.
  EXPECT_NEAR(disc[2], CV_PI * 200, 2);
  EXPECT_EQ(disc[0], 0);
  EXPECT_NEAR(painted_area([&](Image, Image out) {
                host::draw_triangle(out, {5, 5}, {5, 45}, {55, 20}, red);
              })[2],
              1000, 3);
  // Within the canvas the rectangle is 10 wide and 5 high.
  EXPECT_EQ(painted_area([&](Image, Image out) {
              host::draw_rect(out, {50, -5, 99, 10}, red);
            })[2],
            50);
}

TEST(Levels, MapSamplesAsDocumented) {
  // The bands start at 0, 85.33 and 170.67. Sample 85 is expected in the second one, so the bounds
  // have to be rounded to whole table entries.
  const auto banded = [](Image in, Image out) {
    const Image table = host::create_image(host::lut_size);
    for (int band = 0; band < 3; ++band)
      host::fill_lut(table, grey(band + 1), band * 256.0 / 3, (band + 1) * 256.0 / 3 - 1);
    host::apply_lut(in, out, table);
  };
  // A threshold of 85 leaves 85 itself black. Normalising stretches 10..235 to 0..255, so 175
  // becomes 165 * 255 / 225 = 187. Brightness and contrast turn 175 into 2 * 175 - 100 = 250 and
  // clamp at both ends. The last primitive wraps at 180: 10 - 20 becomes 170 and 235 - 20 becomes
  // 35.
  const std::pair<Worker, cv::Mat> cases[] = {
      {[](Image in, Image out) { host::threshold(in, out, host::Threshold::binary, 85); },
       row({0, 0, 255, 255})},
      {[](Image in, Image out) { host::normalize_char(in, out); }, row({0, 85, 187, 255})},
      {[](Image, Image out) { host::brightness_contrast(out, 2, -100); }, row({0, 70, 250, 255})},
      {[](Image in, Image out) { host::absdiff(in, 100, out); }, row({90, 15, 75, 135})},
      {[](Image in, Image out) { host::add_f_channel(in, 0, -20, out); }, row({170, 65, 155, 35})},
      {banded, row({1, 2, 3, 3})},
  };
  for (const auto& [work, expected] : cases)
    EXPECT_TRUE(alike(applied(row({10, 85, 175, 235}), work), expected)) << expected;
}

TEST(RankFilters, MatchOpenCv) {
  using enum host::Element;
  for (const int type : {CV_8UC1, CV_8UC3, CV_32FC1}) {
    for (const host::Element element : {square, cross, circle}) {
      // A radius of 45 makes the element 91 wide, larger than the 40 by 70 picture, so the window
      // runs past the edges wherever it stands.
      for (const int radius : {1, 3, 14, 45}) {
        const cv::Mat picture = noise(40, 70, type);
        // The element's number goes straight to OpenCV, so host::Element has to keep the values of
        // cv::MorphShapes.
        const cv::Mat shape =
            cv::getStructuringElement(static_cast<int>(element), {2 * radius + 1, 2 * radius + 1});
        cv::Mat expected;
        cv::erode(picture, expected, shape);
        EXPECT_TRUE(alike(host::eroded(picture, element, radius), expected)) << radius;
        cv::dilate(picture, expected, shape);
        EXPECT_TRUE(alike(host::dilated(picture, element, radius), expected)) << radius;
      }
    }
  }
}

TEST(RankFilters, MedianStripsJoinExactly) {
  const cv::Mat picture = noise(50, 150);
  cv::Mat expected;
  // OpenCV filters the whole picture in one call, so a row computed without its true neighbours
  // would show as a difference.
  cv::medianBlur(picture, expected, 3);
  EXPECT_TRUE(
      alike(applied(picture, [](Image in, Image out) { host::median(in, out, 3); }), expected));
}

}  // namespace
}  // namespace quorle::testing
