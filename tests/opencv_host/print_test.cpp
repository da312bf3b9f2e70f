// The primitives that print, light and recolour a picture.
#include "host/print.h"

#include <cmath>
#include <set>

#include <opencv2/imgproc.hpp>

#include "host/glow.h"
#include "host/hand_drawing.h"
#include "host/palette.h"
#include "host/relief.h"
#include "host/tone.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

using Primitive = std::function<void(Image, Image)>;

cv::Mat level(double grey) { return flat(240, 240, cv::Scalar::all(grey)); }
double mean_of(const cv::Mat& pixels) { return cv::mean(pixels)[0]; }

// A light square on darker ground, from 40 up to 80 both ways.
cv::Mat plateau() {
  cv::Mat picture = flat(120, 120, cv::Scalar::all(90));
  picture(cv::Rect(40, 40, 40, 40)) = cv::Scalar::all(170);
  return picture;
}

Primitive halftone(host::Halftone screen) {
  // Captures the screen by value, because the primitive outlives this call.
  return [=](Image in, Image out) { host::newsprint(in, out, screen); };
}

TEST(Prints, CoverAsMuchPaperAsThePictureIsDark) {
  // With black ink a grey of 40 needs about 84 percent of the paper covered, with white ink on
  // black about 16; the mean must come out as 40 both ways.
  const std::pair<const char*, Primitive> techniques[] = {
      {"round dots", halftone({host::Dot::round, {9, 9}, 30, black, white})},
      {"tiny dots", halftone({host::Dot::round, {3, 3}, 20, black, white})},
      {"square dots", halftone({host::Dot::square, {8, 8}, 15, black, white})},
      {"white ink", halftone({host::Dot::round, {9, 9}, 30, white, black})},
      {"engraving",
       [](Image in, Image out) {
         host::color_stomp(in, out, {black, 12, 5, 30, 25});
       }},
      {"engraving on white",
       [](Image in, Image out) {
         host::color_stomp(in, out, {white, 12, 5, 30, 25});
       }},
      {"dither", [](Image in, Image out) { host::dither(in, out, 128); }},
      {"coarse dither", [](Image in, Image out) { host::dither(in, out, 3); }},
  };
  for (const auto& [name, technique] : techniques) {
    for (const double grey : {0, 40, 128, 215, 255}) {
      // Pure black and pure white allow no stray dots, hence the much tighter bound.
      const double tolerance = grey == 0 || grey == 255 ? 0.1 : 3;
      EXPECT_NEAR(mean_of(applied(level(grey), technique)), grey, tolerance) << name;
    }
  }
}

TEST(Prints, TheThresholdOfADitherComesOutHalfWhite) {
  for (const double threshold : {60, 190}) {
    for (const Primitive& technique :
         {Primitive([=](Image in, Image out) { host::dither(in, out, threshold); }),
          Primitive([=](Image in, Image out) { host::dither_atkinson(in, out, threshold); })}) {
      const cv::Mat dots = applied(level(threshold), technique);
      EXPECT_NEAR(mean_of(dots), 128, 4);
      // No sample may lie strictly between black and white.
      EXPECT_EQ(cv::countNonZero((dots > 0) & (dots < 255)), 0);
    }
  }
}

TEST(Prints, AnEngravingKeepsItsContrastAsItsColourPales) {
  // Starts at 0, so the first round, with black ink, must itself print a black picture within 25
  // of black.
  double previous_ink = 0;
  for (double shade = 0; shade <= 255; shade += 5) {
    const Primitive engrave = [&](Image in, Image out) {
      host::color_stomp(in, out, {grey(shade), 12, 5, 30, 25});
    };
    const double ink = mean_of(applied(level(0), engrave));
    // Measured at 52 shades: a white picture must stay over 90 lighter than a black one, even when
    // the ink is as pale as paper, and the ink may not jump by more than 25 from one shade to the
    // next.
    EXPECT_GT(mean_of(applied(level(255), engrave)) - ink, 90) << shade;
    EXPECT_NEAR(ink, previous_ink, 25) << shade;
    previous_ink = ink;
  }
}

TEST(Prints, TheMatrixPrinterLeavesAGapAfterEachPass) {
  const cv::Mat print = applied(level(0), [](Image in, Image out) {
    host::matrixprinter(in, out, {4, {4, 4}, 3, black, white});
  });
  // Rows 0 to 31 are one pass, rows 32 to 34 stay bare paper, and the next pass starts at row 35.
  EXPECT_LT(mean_of(print.rowRange(0, 32)), 110);
  EXPECT_EQ(mean_of(print.rowRange(32, 35)), 255);
  EXPECT_LT(mean_of(print.rowRange(35, 67)), 110);
}

TEST(Drawings, HatchingFollowsTheFormAndLeavesWhiteAlone) {
  const Primitive sketch = [](Image in, Image out) { host::sketch_bw(in, out, 8, 10); };
  EXPECT_TRUE(alike(applied(level(255), sketch), level(255)));

  cv::Mat ramp = level(0);
  // Tones swing between 60 and 160 along x alone, so lines of equal tone run straight down.
  for (int x = 0; x < ramp.cols; ++x) ramp.col(x) = cv::Scalar::all(110 + 50 * std::sin(x / 12.0));
  for (const bool upright : {true, false}) {
    const cv::Mat drawn = applied(upright ? ramp : cv::Mat(ramp.t()), sketch);
    // Comparing the drawing with itself moved by one pixel shows how fast it changes that way.
    // Strokes that run down change little downwards and much across; for the turned ramp it is the
    // other way round.
    const double across = mean_difference(drawn.colRange(0, 239), drawn.colRange(1, 240));
    const double down = mean_difference(drawn.rowRange(0, 239), drawn.rowRange(1, 240));
    EXPECT_GT(upright ? across / down : down / across, 2);
  }
}

TEST(Drawings, RuledLinesOvershootTheCorners) {
  const Workbench bench;
  const Image sheet = image_of(flat(120, 120, cv::Scalar::all(255)));
  host::houghsketch(image_of(plateau()), sheet, {40, 100, 2, black});
  const cv::Mat drawn = pixels_of(sheet);
  EXPECT_LT(mean_of(drawn(cv::Rect(45, 39, 30, 2))), 128) << "on the top edge";
  // The square ends at column 79, so ink from column 84 on belongs to a line that has run past the
  // corner.
  EXPECT_LT(mean_of(drawn(cv::Rect(84, 39, 10, 2))), 230) << "past its end";
  EXPECT_EQ(mean_of(drawn(cv::Rect(52, 52, 16, 16))), 255);
}

TEST(Relief, SlopesThatFaceTheLightAreBrighter) {
  const Primitive emboss = [](Image in, Image out) { host::emboss(in, out, 1); };
  const Primitive lamp = [](Image in, Image out) {
    host::light_relief(in, out, {0.5, 0.3, 0.3, 0, 0.5, -2, 0.5, 5});
  };
  for (const Primitive& light : {emboss, lamp}) {
    const cv::Mat3b lit = applied(plateau(), light);
    // Row 60 cuts through the middle of the square: column 40 is its left edge, where the picture
    // rises, and column 79 its right edge. The light therefore comes from the left.
    EXPECT_GT(lit(60, 40)[0], lit(60, 79)[0] + 30);
  }
}

TEST(Relief, EmbossBevelsTheEdgesAndKeepsTheColours) {
  const auto embossed = [](const cv::Mat& picture, double amount) {
    return applied(picture, [=](Image in, Image out) { host::emboss(in, out, amount); });
  };
  // A bevel that a viewer reads as a lit slope, not a sharpened line a pixel wide.
  const cv::Mat3b deep = embossed(plateau(), 7);
  // Column 42 lies two pixels inside the left edge and column 77 two inside the right, so the
  // bevel has to be wider than the edge itself; column 60 is the level middle.
  EXPECT_GT(deep(60, 42)[0], deep(60, 60)[0] + 15);
  EXPECT_LT(deep(60, 77)[0] + 15, deep(60, 60)[0]);
  // Level ground stays level and keeps its hue; only a deep relief moves it towards a middle tone.
  const cv::Mat dark = flat(9, 9, {10, 30, 60});
  EXPECT_TRUE(alike(embossed(dark, 1), dark, {5}));
  const cv::Mat3b level = embossed(dark, 10);
  // Compares all pixels with the one in the middle, so the patch must stay even whatever its new
  // tone.
  EXPECT_TRUE(alike(level, flat(9, 9, level(4, 4))));
  // The differences between channels, 30 - 10 and 60 - 30, must survive while the blue rises from
  // 10 to over 40.
  EXPECT_NEAR(level(4, 4)[1] - level(4, 4)[0], 20, 1);
  EXPECT_NEAR(level(4, 4)[2] - level(4, 4)[1], 30, 1);
  EXPECT_GT(level(4, 4)[0], 40);
}

TEST(Relief, ABroadLightSpreadsItsSheenOverTheSlopes) {
  cv::Mat dome(121, 121, CV_8UC3);
  for (int y = 0; y < dome.rows; ++y) {
    for (int x = 0; x < dome.cols; ++x) {
      // The dome is 250 at the top and 100 from a radius of 60 outwards. In the corners the
      // distance reaches 1.41, where the clamp at 0 keeps the root from turning into NaN.
      const double distance = std::hypot(x - 60, y - 60) / 60;
      dome.at<cv::Vec3b>(y, x) = cv::Vec3b::all(
          cv::saturate_cast<uchar>(100 + 150 * std::sqrt(std::max(0.0, 1 - distance * distance))));
    }
  }
  const auto sheen = [&](double size) {
    const auto lamp = [](double lightness, double spread) {
      return [=](Image in, Image out) {
        host::light_relief(in, out, {0.5, lightness, spread, 0, 0, 0.5, 0.5, 2});
      };
    };
    cv::Mat highlight;
    // The two lamps differ in lightness alone, so the difference leaves just the sheen, without
    // the dome's own shading.
    cv::absdiff(applied(dome, lamp(1, size)), applied(dome, lamp(0, size)), highlight);
    // How bright the sheen is on the dome's flanks, far from its top.
    cv::Mat flanks(dome.size(), CV_8U, cv::Scalar(0));
    cv::circle(flanks, {60, 60}, 55, 255, cv::FILLED);
    cv::circle(flanks, {60, 60}, 30, 0, cv::FILLED);
    return cv::mean(highlight, flanks)[0];
  };
  // At a size of 1 the sheen reaches far down the flanks, as on frosted glass.
  EXPECT_GT(sheen(1), 40);
  EXPECT_GT(sheen(1), 2.5 * sheen(0.2));
}

TEST(Relief, DisplacementMovesEveryChannelByTheMap) {
  const Workbench bench;
  const cv::Mat pixels = noise(40, 30, CV_8UC4);
  const auto through = [&](double grey) {
    const Image image = image_of(pixels);
    // A map of 128 means no shift. At 0 each pixel is fetched from 5 to the left and 3 below, so
    // the picture moves right and up; the compared area leaves out the borders, whose source would
    // lie outside.
    host::displacement(image, image_of(flat(40, 30, grey, CV_8UC1)), image, 5, -3);
    return pixels_of(image);
  };
  EXPECT_TRUE(alike(through(128), pixels));
  EXPECT_TRUE(alike(through(0)(cv::Rect(5, 0, 35, 27)), pixels(cv::Rect(0, 3, 35, 27))));
}

TEST(Relief, ARampCrossesEachLevelLineOnce) {
  cv::Mat ramp(20, 256, CV_8U);
  for (int x = 0; x < ramp.cols; ++x) ramp.col(x) = x;
  const cv::Mat lines = applied(ramp, [](Image in, Image out) { host::topographic(in, out, 7); });
  cv::Mat labels;
  // OpenCV counts the background as a component too, hence the 1 taken off.
  EXPECT_EQ(cv::connectedComponents(lines < 200, labels) - 1, 7);
}

TEST(ColourFilters, QuantizeUsesItsColoursWell) {
  double coarser_error = 255;
  for (const std::size_t colours : {1, 2, 8, 64}) {
    const cv::Mat3b poster = applied(photo(), [&](Image in, Image out) {
      host::quantize(in, out, static_cast<double>(colours));
    });
    std::set<int> used;
    // Packs the three bytes into one number, so that the set counts distinct colours.
    for (const cv::Vec3b& c : poster) used.insert(c[0] << 16 | c[1] << 8 | c[2]);
    EXPECT_EQ(used.size(), colours);
    // Each larger palette must come strictly closer to the photo than the one before; 255 lets the
    // first pass.
    EXPECT_LT(mean_difference(poster, photo()), coarser_error);
    coarser_error = mean_difference(poster, photo());
  }
  EXPECT_LT(coarser_error, 8);
  // The plateau has two colours, fewer than the 16 allowed, so nothing may change.
  EXPECT_TRUE(alike(applied(plateau(), [](Image in, Image out) { host::quantize(in, out, 16); }),
                    plateau()));
}

// Pale skin beside a wall of greys, both shaded from dark to light, with a small green eye: in a
// few colours the skin must stay warm and the eye green.
TEST(ColourFilters, QuantizeKeepsSkinWarmAndSmallVividDetails) {
  cv::Mat3b picture(160, 240);
  for (int y = 0; y < picture.rows; ++y) {
    const double shade = 0.55 + 0.45 * y / picture.rows;
    picture.row(y).colRange(0, 120).setTo(cv::Vec3b(cv::Vec3d(200, 200, 196) * shade));
    picture.row(y).colRange(120, 240).setTo(cv::Vec3b(cv::Vec3d(170, 190, 235) * shade));
  }
  // The eye is about 80 pixels out of 38400, so a palette chosen by area alone would pass it over.
  cv::circle(picture, {180, 80}, 5, cv::Scalar(70, 150, 60), cv::FILLED);
  const cv::Mat3b poster =
      applied(picture, [](Image in, Image out) { host::quantize(in, out, 8); });
  for (int y = 4; y < picture.rows; y += 13) {
    const cv::Vec3b skin = poster(y, 150);
    // The skin's red exceeds its blue by 65 in full light and by about 36 in the darkest row, so
    // 30 leaves little room for greying.
    EXPECT_GT(skin[2] - skin[0], 30) << "skin at row " << y;
  }
  const cv::Vec3b eye = poster(80, 180);
  EXPECT_GT(eye[1] - eye[2], 40);
}

TEST(ColourFilters, EachConnectedRegionTakesItsOwnMean) {
  const Workbench bench;
  const auto row = [](std::initializer_list<uchar> levels) {
    cv::Mat colour;
    cv::cvtColor(cv::Mat1b(levels).t(), colour, cv::COLOR_GRAY2BGR);
    return colour;
  };
  const Image image = image_of(row({10, 30, 100, 200, 70}));
  // Columns 0 and 1 average to 20, columns 2 and 3 to 150. The last column has the same map colour
  // as the first two but does not touch them, so it keeps 70; one mean per colour would give 37.
  host::replace_colors_by_means(image_of(row({0, 0, 255, 255, 0})), image, image);
  EXPECT_TRUE(alike(pixels_of(image), row({20, 20, 150, 150, 70})));
}

TEST(ColourFilters, WhiteBalanceIsAsLocalAsItsSize) {
  cv::Mat two_lamps = flat(200, 50, {100, 120, 140});
  two_lamps.colRange(100, 200) = cv::Scalar(140, 120, 100);
  const auto cast_at_left = [&](double size) {
    const cv::Mat3b balanced =
        applied(two_lamps, [&](Image in, Image out) { host::whitebalance(in, out, size); });
    // Red minus blue at a point in the left half, which is 40 before balancing.
    return balanced(25, 10)[2] - balanced(25, 10)[0];
  };
  EXPECT_NEAR(cast_at_left(10), 0, 1);
  // At a size of 100 the opposite cast of the right half weighs in and cancels part of the
  // correction, so much of the left one's remains.
  EXPECT_GT(cast_at_left(100), 20);
}

TEST(ColourFilters, AHighlightThrowsTwoRaysForEachOrientation) {
  cv::Mat night = level(20);
  cv::circle(night, {120, 120}, 2, cv::Scalar::all(255), cv::FILLED);
  for (const double orientations : {1, 2, 3}) {
    const cv::Mat star = applied(night, [&](Image in, Image out) {
      host::streakglow(in, out, {orientations, 400, 8, 3, 0});
    });
    cv::Mat rays;
    cv::extractChannel(star > 100, rays, 0);
    // Blanks the middle, where the rays meet; otherwise they would count as one component.
    cv::circle(rays, {120, 120}, 20, cv::Scalar(0), cv::FILLED);
    cv::Mat labels;
    EXPECT_EQ(cv::connectedComponents(rays, labels) - 1, 2 * orientations);
  }
}

}  // namespace
}  // namespace quorle::testing
