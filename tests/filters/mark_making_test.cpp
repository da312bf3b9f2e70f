// The contour, brushwork and texture families: the filters that draw with marks.
#include <opencv2/imgproc.hpp>

#include "support/harness.h"

namespace quorle::testing {
namespace {

// Takes red first, unlike the cv::Scalar colours in this code, which start with blue.
Parameters triple(const std::string& index, double red, double green, double blue) {
  return {{"r" + index, red}, {"g" + index, green}, {"b" + index, blue}};
}

// Its grey is its column.
cv::Mat ramp() {
  cv::Mat picture(96, 256, CV_8UC3);
  for (int x = 0; x < picture.cols; ++x) picture.col(x).setTo(cv::Scalar::all(x));
  return picture;
}

// A red pen on blue, at the level 100.
Parameters plain_pen(const Parameters& more = {}) {
  // A thresh of 155 puts the contour at 255 - 155 = 100, which on the ramp is column 100.
  const Parameters pen{{"thresh", 155.0},
                       {"thickness", 3.0},
                       {"pen", "Color"},
                       {"background", "Color"},
                       {"blur_intensity", 0.0}};
  return with(with(with(pen, triple("0", 0, 0, 90)), triple("1", 250, 0, 0)), more);
}

TEST(Contours, LieAtTheLevelInThePensColour) {
  const cv::Mat drawn = render("draw_contours", ramp(), plain_pen());
  // Columns 99 and 102 are left unchecked between these three comparisons, because the edges of
  // the line may be blended there.
  EXPECT_TRUE(alike(drawn.colRange(100, 102), flat(2, 96, {0, 0, 250})));
  EXPECT_TRUE(alike(drawn.colRange(0, 99), flat(99, 96, {90, 0, 0})));
  EXPECT_TRUE(alike(drawn.colRange(103, 256), flat(153, 96, {90, 0, 0})));

  const cv::Mat from_photo = render("draw_contours", ramp(), plain_pen({{"pen", "Other"}}));
  // With the pen set to Other, the line takes the photo's tone at that spot, 100 at column 100.
  EXPECT_TRUE(alike(from_photo.col(100), flat(1, 96, cv::Scalar::all(100)), {1}));

  const cv::Mat glowing = render("draw_contours", ramp(), plain_pen({{"blur_intensity", 4.0}}));
  // Column 106 lies beyond the line itself, so any red there comes from the glow.
  EXPECT_GT(glowing.at<cv::Vec3b>(48, 106)[2], 50);
}

// The level is 100. The three columns at 115 do not reach it but are still outlined, while the
// wide step down to the same 115 at column 200 is not. The black block on the left does cross the
// level, and its contour lies outside both checks.
TEST(Contours, OutlineANarrowFeatureThatFallsShortOfTheLevelButNotAStep) {
  cv::Mat picture = flat(300, 200, cv::Scalar::all(200));
  picture.colRange(0, 60).setTo(0);
  picture.colRange(120, 123).setTo(cv::Scalar::all(115));
  picture.colRange(200, 300).setTo(cv::Scalar::all(115));
  const cv::Mat drawn = render("draw_contours", picture, plain_pen());
  // Three columns of full pen colour among these five would average exactly 150, so the outline
  // has to cover more than that.
  EXPECT_GT(cv::mean(drawn.colRange(119, 124))[2], 150);
  EXPECT_TRUE(alike(drawn.colRange(130, 300), flat(170, 200, {90, 0, 0})));
}

// A level falls among the tones of a dark or a pale photo as it does among those of a lit one.
TEST(Contours, FindTheEdgesOfADarkOrAPalePhoto) {
  // The first pair lies on either side of the middle level, the second wholly below it and the
  // third wholly above it.
  for (const auto& [ground, disc] : {std::pair(170, 80), std::pair(8, 45), std::pair(248, 210)}) {
    cv::Mat picture = flat(240, 160, cv::Scalar::all(ground));
    cv::circle(picture, {120, 80}, 40, cv::Scalar::all(disc), cv::FILLED, cv::LINE_AA);
    const cv::Mat drawn = render("draw_contours", picture, plain_pen({{"thresh", 128.0}}));
    cv::Mat1b rim(drawn.size(), uchar{0});
    cv::circle(rim, {120, 80}, 40, 255, 5);
    cv::Mat1b red;
    cv::extractChannel(drawn, red, 2);
    // The mask is a ring 5 pixels wide on the disc's edge. Red has to be strong inside it and
    // nearly absent elsewhere, so stray contours fail the test as well as missing ones.
    EXPECT_GT(cv::mean(red, rim)[0], 100) << ground << " " << disc;
    EXPECT_LT(cv::mean(red, ~rim)[0], 20) << ground << " " << disc;
  }
}

// A black pen stands for the tones below the level and a white pen for those above. Columns 85 to
// 114 are left out because the boundary at 100 runs through them.
TEST(Contours, ThreadsFillTheSideThatThePenStandsFor) {
  const auto ink_by_side = [](double pen) {
    const Parameters parameters = plain_pen(with(triple("1", pen, pen, pen), {{"thickness", 1.0}}));
    const cv::Mat ink =
        cv::abs(render("draw_contours_string", ramp(), parameters) - cv::Scalar(90));
    return std::pair(cv::mean(ink.colRange(0, 85))[0], cv::mean(ink.colRange(115, 256))[0]);
  };
  EXPECT_GT(ink_by_side(0).first, 10);
  EXPECT_EQ(ink_by_side(0).second, 0);
  EXPECT_EQ(ink_by_side(255).first, 0);
  EXPECT_GT(ink_by_side(255).second, 10);
}

// The glow is drawn from the plan of the threads that it lights; that plan must not serve a call
// with another picture or setting.
TEST(Contours, StringArtPlansAfreshForAnotherPictureOrSetting) {
  const auto threads = [](const cv::Mat& picture, const Parameters& more = {}) {
    return render("draw_contours_string", picture,
                  plain_pen(with({{"thickness", 1.0}, {"blur_intensity", 2.0}}, more)));
  };
  cv::Mat mirrored;
  cv::flip(ramp(), mirrored, 1);
  // Drawing another picture first makes sure that the reference below is planned from scratch.
  threads(mirrored);
  const cv::Mat plain = threads(ramp());
  for (const Parameters& other : {Parameters{{"gap", 9.0}}, Parameters{{"noise", 60.0}},
                                  Parameters{{"iters", 3.0}}, Parameters{{"thresh", 100.0}}}) {
    // The mirrored picture displaces the ramp's plan, so the next drawing cannot borrow it. The
    // two comparisons after that switch between settings on the same picture, where a plan matched
    // by picture alone would give the wrong threads.
    threads(mirrored);
    const cv::Mat fresh = threads(ramp(), other);
    EXPECT_FALSE(alike(fresh, plain)) << other.begin()->first;
    EXPECT_TRUE(alike(threads(ramp()), plain)) << other.begin()->first;
    EXPECT_TRUE(alike(threads(ramp(), other), fresh)) << other.begin()->first;
  }
}

TEST(Contours, SpareSlotsRepeatTheFirstSprite) {
  const cv::Mat green = flat(60, 60, {0, 200, 0, 255}, CV_8UC4);
  const cv::Mat red = flat(60, 60, {0, 0, 200, 255}, CV_8UC4);
  const auto chain = [&](double sprites, const cv::Mat& spare) {
    return render("draw_contours_poly_png", photo(), {{"numsprites", sprites}},
                  {{"sprite1", green},
                   {"sprite2", red},
                   {"sprite3", spare},
                   {"sprite4", spare},
                   {"sprite5", spare}});
  };
  // The first call asks for two sprites and puts red in slots 3 to 5; the second asks for five and
  // puts green, the first sprite, there. They agree only if the unused slots are refilled from the
  // first and their given pictures ignored.
  EXPECT_TRUE(alike(chain(2, red), chain(5, green)));
}

TEST(MarkMaking, BadChoicesAreNamed) {
  // Covers unknown names, a zoom of zero, a sprite count above the five slots and a count that is
  // not whole.
  const std::tuple<std::string, std::string, Value> cases[] = {
      {"draw_contours", "background", "Plaid"},     {"draw_contours_string", "pin_enum", "choice4"},
      {"draw_contours_string", "zoom", 0.0},        {"draw_contours_poly_png", "numsprites", 6.0},
      {"draw_contours_cuthere", "numsprites", 1.5},
  };
  for (const auto& [effect, name, value] : cases) {
    EXPECT_TRUE(fails_naming(name, [&] { render(effect, photo(), {{name, value}}); })) << effect;
  }
  // The message has to list the valid presets in this order, not just repeat the bad one.
  EXPECT_TRUE(fails_naming("Dab, Bristle, Knife, Chalk", [] {
    render("impressionist", photo(), {{"preset", "Mop"}});
  }));
}

TEST(MarkMaking, EverySliderActs) {
  // Settings shared by the line-drawing effects below, some of which add their own.
  const Parameters hand{{"iters", 9.0}, {"gap", 60.0},        {"segments", 2.0}, {"noise", 12.0},
                        {"grade", 1.0}, {"minstroke", 300.0}, {"thickness", 4.0}};
  const std::pair<std::string, Parameters> cases[] = {
      {"draw_contours_shape", {{"density", 50.0}, {"shape_enum", "Square"}, {"filled", 0.0}}},
      {"draw_contours_bezier", hand},
      {"draw_contours_poly", hand},
      {"draw_contours_trace", hand},
      {"draw_contours_poly_png", with(hand, {{"overlap", 0.0}, {"zoom", 0.2}})},
      {"draw_contours_cuthere", with(hand, {{"showchance", 90.0}, {"line_dash", 15.0}})},
      {"draw_contours_string",
       {{"iters", 1.0}, {"gap", 20.0}, {"noise", 9.0}, {"pin_enum", "Square"}}},
      {"strokes",
       {{"minhairs", 10.0},
        {"maxcurviness", 2.0},
        {"thresh", 90.0},
        {"maxfill", 10.0},
        {"maxend", 5.0},
        {"maxgap", 12.0},
        {"pen", "Multi"},
        {"autobg", 1.0}}},
      {"sbr",
       {{"strokes_per_cell", 3.0},
        {"hintensity", 90.0},
        {"fine_detail", 0.0},
        {"l1thresh", 30.0},
        {"l1intensity", 5.0},
        {"l1width", 9.0},
        {"l1rot", 80.0},
        {"l1noise", 80.0},
        {"l1color", 40.0},
        {"l2thresh", 10.0},
        {"l2intensity", 5.0},
        {"l2width", 9.0},
        {"l2rot", 80.0},
        {"l2noise", 80.0},
        {"l2color", 40.0},
        {"self_compose", 0.0},
        {"has_clut", 0.0}}},
      {"bwsbr", {{"thresh", 150.0}, {"gap", 5.0}, {"brightness_boost", 30.0}, {"keep_color", 1.0}}},
      {"impressionist", {{"preset", "Chalk"}, {"size", 50.0}, {"density", 2.0}}},
      {"txt_synth",
       {{"w", 8.0}, {"h", 8.0}, {"pw", 30.0}, {"ph", 30.0}, {"d", 0.0}, {"filled", 0.0}}},
  };
  const cv::Mat picture = photo(240, 180);
  for (const auto& [effect, changes] : cases) {
    const cv::Mat usual = render(effect, picture);
    for (const auto& change : changes) {
      // Only one setting is changed at a time, so the failure message points to the one that does
      // nothing. The limit is low because a slider may move only a few marks.
      EXPECT_GT(mean_difference(render(effect, picture, {change}), usual), 0.02)
          << effect << ' ' << change.first;
    }
  }
}

// Too small a size, negative ones included, is raised to the smallest and not refused: 0 for
// impasto, and 1 for each side of the patch in txt_synth.
TEST(MarkMaking, SizesBelowTheSmallestDrawTheSmallest) {
  const cv::Mat picture = photo();
  EXPECT_TRUE(alike(render("impasto", picture, {{"size", -4.0}}),
                    render("impasto", picture, {{"size", 0.0}})));
  EXPECT_TRUE(alike(render("txt_synth", picture, {{"pw", 0.0}, {"ph", -2.0}}),
                    render("txt_synth", picture, {{"pw", 1.0}, {"ph", 1.0}})));
}

TEST(Brushwork, OrientationsDifferAndFlowingStandsInForNone) {
  std::vector<cv::Mat> seen;
  // Flowing has to stay last, because the final check takes the last painting as the one that an
  // unknown orientation falls back to.
  for (const char* orient : {"Value", "Radius", "Radial", "Hue", "Adaptive", "Flowing"}) {
    const cv::Mat painted = render("impressionist", photo(), {{"orient", orient}});
    // Compares each painting with all the earlier ones, so every pair of orientations is covered.
    for (const cv::Mat& other : seen) EXPECT_GT(mean_difference(painted, other), 1) << orient;
    seen.push_back(painted);
  }
  EXPECT_TRUE(alike(render("impressionist", photo(), {{"orient", "Sideways"}}), seen.back()));
}

TEST(MarkMaking, ToneFollowsThePhoto) {
  for (const char* effect : {"strokes", "bwsbr", "morph", "sbr", "impasto", "flow", "txt_synth"}) {
    cv::Mat1b tones;
    cv::extractChannel(render(effect, ramp()), tones, 1);
    // Averages the ramp into four strips of 64 columns, which removes the texture of the marks.
    // The strips of the ramp itself differ by 64, so a rise of more than 10 leaves room for
    // effects that flatten the contrast.
    cv::resize(tones, tones, {4, 1}, 0, 0, cv::INTER_AREA);
    for (int x = 1; x < 4; ++x) EXPECT_GT(tones(x), tones(x - 1) + 10) << effect;
  }
}

// The ramp changes only from left to right, so its edges run up and down. Streaks along them make
// pixels two columns apart differ more than pixels two rows apart.
TEST(MarkMaking, StreaksRunAlongTheEdges) {
  for (const char* effect : {"strokes", "flow"}) {
    const cv::Mat drawn = render(effect, ramp());
    EXPECT_GT(mean_difference(drawn.colRange(0, 254), drawn.colRange(2, 256)),
              1.5 * mean_difference(drawn.rowRange(0, 94), drawn.rowRange(2, 96)))
        << effect;
  }
}

TEST(MarkMaking, TilesHaveTheMarksAndTheLampOfTheWholePicture) {
  // The picture is flat, so every difference from it comes from the marks or the lighting.
  const cv::Mat picture = flat(600, 450, {90, 120, 150});
  const Parameters settings{{"orient", "Radial"}, {"zl", 0.7}};
  for (const char* effect : {"strokes", "flow", "impressionist", "frost"}) {
    const cv::Mat whole = render(effect, picture, settings);
    const cv::Mat tiled = render(effect, picture, with(settings, {{"split_grid_size", 4.0}}));
    // The limit is relative to how strongly the effect changes the picture. Tiles that each had
    // their own lamp, or their own centre for the radial strokes, would differ far more from the
    // whole.
    EXPECT_LT(mean_difference(tiled, whole), 0.3 * mean_difference(whole, picture)) << effect;
  }
}

TEST(Textures, LinenMultipliesEachTileByItsOwnPieceOfTheTexture) {
  const Parameters bare{{"bilateral_intensity", 0.0}, {"deblur_int", 0.0}};
  const cv::Mat texture = noise(200, 200);
  cv::Mat product;
  // The texture is larger than the photo and is cropped from its top left corner, not scaled. With
  // a grid of 3, each tile has to read the texture at its own offset to give the same product.
  cv::multiply(photo(), texture(cv::Rect(0, 0, 160, 120)), product, 1.0 / 255);
  for (const double grid : {1.0, 3.0}) {
    const Parameters parameters = with(bare, {{"split_grid_size", grid}});
    EXPECT_TRUE(alike(render("linen", photo(), parameters, {{"txt", texture}}), product, {2}));
  }
}

TEST(MarkMaking, SurvivesOddPictures) {
  for (const char* effect :
       {"draw_contours_shape", "draw_contours_bezier", "draw_contours_poly", "draw_contours_trace",
        "draw_contours_poly_png", "draw_contours_cuthere", "draw_contours_nails", "strokes", "sbr",
        "bwsbr", "impressionist", "shockart", "txt_synth", "strong_sobel", "morph", "flow"}) {
    // A single pixel, strips two pixels wide or high and a picture without edges leave little or
    // no room for contours, cells and strokes. The result must still have the input's size and
    // three 8-bit channels.
    for (const cv::Mat& picture : {noise(1, 1), noise(2, 300), noise(300, 2), flat(40, 30, 128)}) {
      const cv::Mat result = render(effect, picture);
      EXPECT_EQ(result.size(), picture.size()) << effect;
      EXPECT_EQ(result.type(), CV_8UC3) << effect;
    }
  }
}

}  // namespace
}  // namespace quorle::testing
