/*
 * Renders small synthetic pictures through named filters and compares the results with values
 * worked out by hand or with OpenCV. A test reaches its filter through render, passing the
 * effect's name, a picture and, where needed, settings and asset pictures. The earlier tests pin
 * down what a single filter does to known tones, tiles or cells. The last two run tables of
 * settings over several effects, checking that a changed setting alters the picture and that a bad
 * value is reported by name.
 */
#include <opencv2/imgproc.hpp>

#include "opencv_host/core/forms.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

TEST(Glow, SoftensTextureAndKeepsAnEdge) {
  cv::Mat grainy = noise(80, 40) / 12;
  grainy.colRange(40, 80) += cv::Scalar::all(160);
  const cv::Mat1b glowing = host::as_grey(render("glow", grainy));
  cv::Scalar mean, deviation;
  cv::meanStdDev(glowing.colRange(0, 15), mean, deviation);
  // The measured columns stop well short of the step at column 40, so light spreading from the
  // bright half does not count as texture.
  EXPECT_LT(deviation[0], 1);
  EXPECT_GT(glowing(20, 40) - glowing(20, 39), 100);
  // A byte divided by 12 is at most 21, so the bright half starts between 160 and 181 and has to
  // come out at the top of that range or above.
  EXPECT_GT(glowing(20, 70), 180);
}

// At 128, blue is 0/2 + 255/4 + 128/4 = 96 and red is 255/2 + 0/4 + 128/4 = 160. Blue and red
// carry opposite tints, so they part by equal amounts from a green that stays put: by 32 at 128,
// and by 20 the other way at 64, where the second tint outweighs the first.
TEST(SplitTones, WeighsTheTintsByTheGrey) {
  const Parameters tints{{"b0", 0.0},   {"g0", 128.0}, {"r0", 255.0},
                         {"b1", 255.0}, {"g1", 128.0}, {"r1", 0.0}};
  // At 128: half highlight, a quarter shadow, a quarter grey. At 64: 1/4, 9/16 and 3/16.
  EXPECT_TRUE(alike(render("split_tones", flat(4, 4, {128, 128, 128}), tints),
                    flat(4, 4, {96, 128, 160}), {1}));
  EXPECT_TRUE(
      alike(render("split_tones", flat(4, 4, {64, 64, 64}), tints), flat(4, 4, {84, 64, 44}), {1}));
}

TEST(GradientTiles, SteepensARampWithinEachTile) {
  cv::Mat1b ramp(20, 100);
  for (int x = 0; x < ramp.cols; ++x) ramp.col(x) = 30 + 2 * x;
  const cv::Mat1b tiles = host::as_grey(
      render("gradient_tiles", host::as_colour(ramp), {{"size", 96.0}, {"blur_intensity", 0.0}}));
  // The tiles are 20 pixels wide here, so the tone may fall only on entering a new tile, at 20,
  // 40, 60 and 80. The comparison also fails if it drops anywhere else.
  for (int x = 1; x < ramp.cols; ++x) EXPECT_EQ(tiles(10, x) < tiles(10, x - 1), x % 20 == 0) << x;
  EXPECT_NEAR(cv::mean(tiles)[0], cv::mean(ramp)[0], 0.5);
  EXPECT_NEAR(tiles(1, 41), tiles(18, 41), 2) << "a ramp of its own gets no lean";

  // Flat ground still shows each tile's fall of light, from its top left to its bottom right.
  const cv::Mat1b flat_tiles =
      host::as_grey(render("gradient_tiles", flat(100, 20, cv::Scalar::all(128)),
                           {{"size", 96.0}, {"blur_intensity", 0.0}}));
  // Each pair of samples lies one or two pixels inside opposite corners of a tile, for example (1,
  // 21) and (18, 38).
  for (int x = 1; x < 100; x += 20) EXPECT_GT(flat_tiles(1, x) - flat_tiles(18, x + 17), 30) << x;
}

TEST(Pixelate, BlocksTakeTheirMeansAndPatchesLoseTheirInnerLines) {
  Parameters settings{{"size", 140.0},     {"brightness", 0.0}, {"bevel_or_grid", 1.0},
                      {"thicknessh", 0.0}, {"thicknessv", 0.0}, {"patchwork", 0.0},
                      {"r0", 0.0},         {"g0", 0.0},         {"b0", 0.0}};
  cv::Mat blocks;
  // Ten by eight blocks of 16 by 15 pixels: area averaging gives the mean of each, and
  // nearest-neighbour enlargement restores the size without blending them.
  cv::resize(photo(), blocks, {10, 8}, 0, 0, cv::INTER_AREA);
  cv::resize(blocks, blocks, {160, 120}, 0, 0, cv::INTER_NEAREST);
  EXPECT_TRUE(alike(render("pixelate", photo(), settings), blocks, {1}));

  cv::Mat halves = flat(100, 20, {200, 200, 200});
  halves.colRange(30, 100) = cv::Scalar::all(90);
  settings["thicknessv"] = 2.0;
  // Both tones are above zero and the line colour is black, so the zero pixels are the lines.
  // Dividing by the height turns full-height lines into a count of columns. The settings are
  // captured by reference, so later changes to them take effect.
  const auto line_columns = [&] {
    return cv::countNonZero(host::as_grey(render("pixelate", halves, settings)) == 0) / halves.rows;
  };
  EXPECT_EQ(line_columns(), 20);
  settings["patchwork"] = 1.0;
  // With only two tones in the picture, most blocks match their neighbours and lose the line
  // between them.
  EXPECT_EQ(line_columns(), 4);
}

TEST(PixelateTexture, FillsEachRepeatedCellWithItsMean) {
  cv::Mat pattern = flat(10, 10, 0, CV_8UC1);
  pattern(cv::Rect(1, 1, 8, 8)) = 255;
  const cv::Mat given = noise(35, 20);
  const auto poured = [&](double close_gaps) {
    return render("pixelate_texture", given,
                  {{"blend_bg", 0.0},
                   {"zoom", 1.0},
                   {"dilate", 0.0},
                   {"inpaint_mask", close_gaps},
                   {"b0", 1.0},
                   {"g0", 2.0},
                   {"r0", 3.0}},
                  {{"bgm", pattern}});
  };
  cv::Mat open = flat(35, 20, {1, 2, 3});
  cv::Mat closed = open.clone();
  const cv::Rect whole({}, given.size());
  for (const int y : {0, 10}) {
    for (const int x : {0, 10, 20, 30}) {
      // The picture is 35 wide, so the cells starting at 30 are cut off and the intersection keeps
      // the rectangles inside it.
      const cv::Rect cell = cv::Rect(x + 1, y + 1, 8, 8) & whole;
      open(cell) = cv::mean(given(cell));
      // Closing the gaps spreads the colour over the whole 10 by 10 tile, but the mean still comes
      // from the 8 by 8 opening alone.
      closed(cv::Rect(x, y, 10, 10) & whole) = cv::mean(given(cell));
    }
  }
  EXPECT_TRUE(alike(poured(0), open, {1}));
  EXPECT_TRUE(alike(poured(1), closed, {1}));
}

TEST(Colormap, IsOpenCvsUnderItsNameInAnyCase) {
  const std::pair<std::string, int> maps[] = {
      {"autumn", cv::COLORMAP_AUTUMN}, {"HOT", cv::COLORMAP_HOT}, {"Turbo", cv::COLORMAP_TURBO}};
  for (const auto& [name, map] : maps) {
    cv::Mat expected;
    cv::applyColorMap(photo(), expected, map);
    EXPECT_TRUE(alike(render("colormap", photo(), {{"colormap_str", name}, {"boost_details", 0.0}}),
                      expected));
  }
}

TEST(ResizeAndTrimFile, CropsOnlyWhenTheSizesDiffer) {
  const cv::Mat whole =
      render("resizeAndTrimFile", photo(), {{"width_crop", 800.0}, {"x", 10.0}, {"y", 10.0}});
  // Fatal on failure, because the crop below would throw on a smaller picture. The offsets of 10
  // have no effect here, as nothing is left to trim.
  ASSERT_EQ(whole.size(), cv::Size(800, 600));
  // The usual 600 by 600 result is the middle of the 800 wide picture: (800 - 600) / 2 = 100.
  EXPECT_TRUE(alike(render("resizeAndTrimFile", photo()), whole(cv::Rect(100, 0, 600, 600))));
}

struct Setting {
  std::string effect;
  std::string parameter;
  Value value;
};

TEST(PlainFilters, EveryRendererSettingActs) {
  const Setting settings[] = {
      {"glow", "smoothness", 60.0},        {"pixelate", "direction_enum", "LeftRight"},
      {"pixelate", "thicknessh", 3.0},     {"pixelate", "thicknessv", 3.0},
      {"pixelate", "brightness", 70.0},    {"pixelate", "bevel_or_grid", 1.0},
      {"pixelate", "r0", 255.0},           {"pixelate", "patchwork_thresh", 50.0},
      {"pixelate_texture", "zoom", 2.0},   {"pixelate_texture", "vertices", 4.0},
      {"pixelate_texture", "dilate", 1.0}, {"pixelate_texture", "blur_internal", 1.0}};
  const cv::Mat picture = photo(480, 360);
  for (const auto& [effect, parameter, value] : settings) {
    // Each value has to differ from the one used when the parameter is left out, or the two
    // renderings would be equal.
    EXPECT_GT(
        mean_difference(render(effect, picture, {{parameter, value}}), render(effect, picture)),
        0.5)
        << parameter;
  }
}

TEST(PlainFilters, BadValuesAreNamed) {
  const Setting settings[] = {{"gradient_tiles", "size", 101.0},
                              {"pixelate", "size", 150.0},
                              {"pixelate_texture", "zoom", 0.0},
                              {"resizeAndTrimFile", "width_crop", -1.0}};
  for (const Setting& bad : settings) {
    EXPECT_TRUE(fails_naming(bad.parameter, [&] {
      render(bad.effect, photo(), {{bad.parameter, bad.value}});
    }));
  }
  // The text looked for is a valid map name and not the rejected one, so the message has to offer
  // the choices.
  EXPECT_TRUE(fails_naming("Viridis", [] {
    render("colormap", photo(), {{"colormap_str", "Plaid"}});
  }));
}

}  // namespace
}  // namespace quorle::testing
