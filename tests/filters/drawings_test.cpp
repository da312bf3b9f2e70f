// The families pencil, overlays, line_sketch and lines.
#include <array>
#include <cmath>
#include <set>

#include "host/radial_blur.h"
#include "host/sharpen.h"
#include "runtime/recipe.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

using Colours = std::set<std::array<int, 3>>;

// Gathers the distinct colours in blue, green, red order. They are stored as arrays because a set
// needs an ordering, which cv::Vec does not have.
Colours colours_in(const cv::Mat3b& picture) {
  Colours colours;
  for (const cv::Vec3b& pixel : picture) colours.insert({pixel[0], pixel[1], pixel[2]});
  return colours;
}

// The sets must be equal, so a single pixel of an in-between shade fails the test, and so does a
// drawing that lacks either colour. The tint of 90 is red, the last of the three channels.
TEST(LineSketch, DrawsOnWhiteInTheTint) {
  for (const char* effect : {"hard_sketch", "radial_sketch"}) {
    const Parameters red_ink{{"b0", 0.0}, {"g0", 0.0}, {"r0", 90.0}, {"comp_orig_img", 0.0}};
    EXPECT_EQ(colours_in(render(effect, photo(), red_ink)), (Colours{{0, 0, 90}, {255, 255, 255}}))
        << effect;
  }
}

// Rebuilds the effect step by step on the undivided picture and expects the filter's own result to
// match it. A seam, or a blur centred on a band instead of on the whole picture, would show up as
// a difference.
TEST(LineSketch, RadialBandsJoinToTheWholePicture) {
  const cv::Mat tall = photo(40, 515);
  const cv::Mat whole = applied(tall, [](Image, Image image) {
    host::radial_blur(image, image, {.amount = 0.05, .iterations = 70, .offx = 1, .offy = 1});
    host::sharpen(image, 8000);
    // The edges are found at twice the size, 80 by 1030, and then brought back to 40 by 515 before
    // the threshold.
    host::resize(image, image, {80, 1030});
    host::euclidean_norm(image, image);
    host::resize(image, image, {40, 515});
    host::threshold(image, image, host::Threshold::binary, 200);
    host::convert_bw_to_rgb(image, image);
  });
  // Turns off the stages that the steps above leave out. The detail of 200 corresponds to their
  // threshold.
  const Parameters plain{
      {"strokes", 0.0}, {"iter", 0.0}, {"detail", 200.0}, {"comp_orig_img", 0.0}};
  EXPECT_TRUE(alike(render("radial_sketch", tall, plain), whole));
}

TEST(LineSketch, LaysThePhotoOnTop) {
  // Overlay keeps a black or white base; Hardlight, its mirror image, does not.
  const auto composed = [](const char* mode) {
    return render("hard_sketch", photo(), {{"comp_orig_img", 1.0}, {"mode", mode}});
  };
  EXPECT_TRUE(alike(composed("Overlay"), render("hard_sketch", photo())));
  // By the usual formulas, a black base under a photo tone of 200 stays 0 with Overlay but becomes
  // 255 - 2 * 55 = 145 with Hardlight.
  EXPECT_GT(mean_difference(composed("Hardlight"), composed("Overlay")), 5);
}

TEST(LineSketch, TintsFromThePhotoOnlyWhenATintIsAskedFor) {
  const auto drawn = [](double autobg, const cv::Scalar& tint) {
    return render("hard_sketch_2", photo(),
                  {{"autobg", autobg}, {"b0", tint[0]}, {"g0", tint[1]}, {"r0", tint[2]}});
  };
  // The faint blue only asks for a tint and does not colour the result, which takes a quarter of
  // the photo's mean. A black tint, as below, stays black even with autobg on.
  EXPECT_TRUE(alike(drawn(1, {1, 0, 0}), drawn(0, cv::mean(photo()) / 4)));
  EXPECT_TRUE(alike(drawn(1, {0, 0, 0}), drawn(0, {0, 0, 0})));
}

TEST(Sketch, ShadesOnceForEveryLevelThatThePhotoDoesNotExceed) {
  const auto curve = [](double level) { return 0.0034 * level * level + 0.1275 * level; };
  // Four passes have the levels 185, 150, 115 and 80.
  for (const auto& [tone, shadings] : {std::pair{186, 0}, {151, 1}, {150, 2}, {81, 3}, {80, 4}}) {
    const cv::Mat drawn = render("sketch", flat(20, 20, cv::Scalar::all(tone)),
                                 {{"iters", 4.0}, {"mode", "Screen"}, {"gn_intensity", 0.0}},
                                 {{"res1", flat(7, 7, cv::Scalar::all(220))}});
    // Every pass multiplies the paper's 220 by something: the curve of the paper tone where it
    // shades, about 0.755, or the curve of white where it does not, about 0.995. Tone 186
    // therefore ends near 215, and tone 80 near 72.
    const double expected =
        220 * std::pow(curve(220) / 255, shadings) * std::pow(curve(255) / 255, 4 - shadings);
    EXPECT_TRUE(alike(drawn, flat(20, 20, cv::Scalar::all(expected)), {2})) << tone;
  }
}

// With the sample values and the drawn paper, a pencil drawing: bare paper with a faint grain where
// the photo is light, a pale wall included, strokes that gather as it darkens, and a thin dark line
// that stays dark on the light paper.
TEST(Sketch, ItsSamplesLeaveTheLightsBareAndGatherStrokesInTheDark) {
  constexpr std::array tones{230, 165, 120, 40};
  constexpr int count = std::ssize(tones);
  constexpr int width = 120;
  cv::Mat bands(100, width * count, CV_8UC3);
  for (int band = 0; band < count; ++band)
    bands.colRange(band * width, (band + 1) * width).setTo(cv::Scalar::all(tones[band]));
  // The thin line lies in the lightest band, at rows 80 and 81, below the area whose tone and
  // grain are measured.
  bands(cv::Rect(10, 80, width - 20, 2)).setTo(cv::Scalar::all(30));
  cv::Mat drawn;
  cv::extractChannel(render("sketch", bands), drawn, 0);
  std::array<double, count> tone{};
  std::array<double, count> grain{};
  for (int band = 0; band < count; ++band) {
    cv::Scalar mean;
    cv::Scalar deviation;
    // Leaves 12 columns out on either side, so that strokes or blur crossing from the next band do
    // not affect the figures.
    cv::meanStdDev(drawn(cv::Rect(band * width + 12, 8, width - 24, 60)), mean, deviation);
    tone[band] = mean[0];
    grain[band] = deviation[0];
  }
  EXPECT_GT(tone[0], 225);
  EXPECT_GT(tone[1], 225);
  EXPECT_LT(grain[0], 8);
  // Starts at the third band because the first two, 230 and 165, both count as bare paper and need
  // not differ.
  for (int band = 2; band < count; ++band) EXPECT_LT(tone[band] + 20, tone[band - 1]) << band;
  EXPECT_LT(tone[3], 115);
  EXPECT_GT(grain[3], 3 * grain[0]);
  EXPECT_LT(cv::mean(drawn(cv::Rect(20, 80, width - 40, 2)))[0], tone[0] - 100);
}

TEST(Vhs, ThrowsEachChannelFurtherWholeAndTiled) {
  const cv::Mat picture = noise(120, 90);
  for (const double grid : {1, 2}) {
    const cv::Mat tape = render("vhs", picture,
                                {{"displaceh", 1.0},
                                 {"displacev", 0.0},
                                 {"intensity", 2.0},
                                 {"blur_intensity", 0.0},
                                 {"scan_lines", 0.0},
                                 {"white_noise", 0.0},
                                 {"split_grid_size", grid}},
                                {{"res1", flat(3, 3, 0)}});
    // The window starts at 8 because the largest shift is 5 across and 4 down, which keeps the
    // source area inside the picture.
    const cv::Rect window(8, 8, 20, 15);
    for (int channel = 0; channel < 3; ++channel) {
      cv::Mat found, expected;
      cv::extractChannel(tape(window), found, channel);
      // Channel 0 comes from 1 pixel to the left, channel 1 from 3 left and 2 up, and channel 2
      // from 5 left and 4 up.
      cv::extractChannel(picture(window - cv::Point(1 + 2 * channel, 2 * channel)), expected,
                         channel);
      EXPECT_TRUE(alike(found, expected, {1})) << "channel " << channel << ", grid " << grid;
    }
  }
}

TEST(Corners, StampsTintedSpritesOnTheCornersAlone) {
  cv::Mat picture = flat(120, 100, 0);
  // The rectangle has no red, so the red channel shows nothing but the sprites. Its corner pixels
  // are at 30 and 89 across and at 20 and 69 down, far enough apart that the 11 pixel sprites
  // neither overlap nor leave the picture.
  picture(cv::Rect(30, 20, 60, 50)) = cv::Scalar(0, 200, 0);
  Assets sprites;
  for (const char* name : {"sprite1", "sprite2", "sprite3", "sprite4", "sprite5"}) {
    sprites[name] = flat(11, 11, cv::Scalar::all(255), CV_8UC4);
  }
  const auto stamped = [&](Parameters parameters) {
    // insert keeps entries that already exist, so a caller's zoom of 0 wins over the 1 given here.
    parameters.insert({{"zoom", 1.0}, {"b0", 0.0}, {"g0", 0.0}, {"r0", 240.0}});
    cv::Mat1b red;
    cv::extractChannel(render("corners", picture, parameters, sprites), red, 2);
    return red;
  };
  const cv::Mat1b own = stamped({});
  EXPECT_EQ(cv::countNonZero(own), 4 * 11 * 11);
  for (const cv::Point corner : {cv::Point(30, 20), {89, 20}, {30, 69}, {89, 69}}) {
    // The sprite stays white although r0 is 240, so the tint is not applied unless sprite_tint
    // asks for it.
    EXPECT_EQ(own(corner), 255);
  }
  EXPECT_EQ(cv::countNonZero(stamped({{"points", 3.0}})), 3 * 11 * 11);
  EXPECT_EQ(cv::countNonZero(stamped({{"mindist", 1e9}})), 11 * 11);
  // Half of the tint's 240 over a red of 0 gives 120. The element is addressed by row and then
  // column, so this is the corner at x 30, y 20.
  EXPECT_NEAR(stamped({{"sprite_tint", "Color"}, {"alpha", 0.5}})(20, 30), 120, 1);
  // Tinted from the picture, the sprites take on its colours, none of which contain red.
  EXPECT_EQ(cv::countNonZero(stamped({{"sprite_tint", "Photo"}})), 0);
  EXPECT_TRUE(fails_naming("zoom", [&] { stamped({{"zoom", 0.0}}); }));
}

// Compares 101 passes with 200. If an effect capped its count at 101 or below, both renderings
// would be the same. The name of the count differs by effect, and its entry replaces the small
// value set for the others.
TEST(Passes, EveryOneActsHoweverManyThereAre) {
  const cv::Mat picture = noise(48, 36);
  const std::pair<std::string, std::string> counts[] = {{"deblur", "iterations"},
                                                        {"shock_filter", "iter"},
                                                        {"coherence_filter", "dt"},
                                                        {"extended_dog", "iter"}};
  for (const auto& [effect, name] : counts) {
    Parameters settings{{"iter", 1.0}, {"dt", 0.5}, {"blend", 0.05}};
    settings[name] = 101.0;
    const cv::Mat fewer = render(effect, picture, settings);
    settings[name] = 200.0;
    EXPECT_FALSE(alike(render(effect, picture, settings), fewer)) << effect;
  }
}

TEST(Passes, WithoutAnyTheirSettingsMayBeAbsent) {
  // iter is the only setting supplied. With no pass to run, the effect must not ask for the rest
  // and must hand back the photo unchanged.
  cli::Job job = job_for("coherence_filter", photo(), {{"iter", 0.0}});
  job.bare = true;
  EXPECT_TRUE(alike(stored_by(job).back(), photo()));
}

TEST(ColorLines, BlackLinesLeaveThePhoto) {
  EXPECT_TRUE(
      alike(render("color_lines", photo(), {{"b0", 0.0}, {"g0", 0.0}, {"r0", 0.0}}), photo()));
}

TEST(ExtendedDog, ScalesItsLinesByAnotherReferenceForUprightPhotos) {
  // 5 - sigma is 6 over 500 for the wide photo and 9 over 750 for the same one upright.
  const cv::Mat wide = photo(160, 120);
  // Both ratios are 0.012, so the lines are equally wide. The upright result is transposed back
  // before the comparison.
  EXPECT_TRUE(alike(render("extended_dog", wide, {{"sigma", -1.0}, {"iter", 0.0}}),
                    render("extended_dog", wide.t(), {{"sigma", -4.0}, {"iter", 0.0}}).t(), {1}));
}

// The hues are the middle one of 120 and that same hue less and plus the spread of 120: red, green
// and blue. At full saturation the strongest channel is twice the lightness, so 40 gives 80 and
// 120 gives 240. The middle band takes the average lightness of 80 and so gives 160.
TEST(ThreeTone, PrintsEachBandInItsOwnHueAndLightness) {
  const Parameters poster{{"tone_thresh", 128.0},  {"threshold", 0.0},    {"hue", 120.0},
                          {"color_spread", 120.0}, {"saturation", 100.0}, {"low_color", 40.0},
                          {"high_color", 120.0}};
  const std::pair<int, cv::Scalar> bands[] = {
      {60, {0, 0, 80}}, {128, {0, 160, 0}}, {200, {240, 0, 0}}};
  for (const auto& [tone, colour] : bands) {
    EXPECT_TRUE(alike(render("three_tone", flat(9, 9, cv::Scalar::all(tone)), poster),
                      flat(9, 9, colour), {1}));
  }
}

}  // namespace
}  // namespace quorle::testing
