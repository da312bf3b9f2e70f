/*
 * Checks the filters that change a picture's colours, mostly on flat tones whose results can be
 * worked out by hand. Most tests go through render with settings and asset pictures; the palette
 * search is called directly on images and checked against an exhaustive search. Together they
 * cover the mapping of levels to colours, the subject mask, the order in which layers are combined
 * and the lookup of assets by name.
 */
#include <algorithm>

#include <opencv2/imgproc.hpp>

#include "host/palette.h"
#include "opencv_host/core/forms.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

TEST(GradientMap, StepsEachChannelFromTheFirstColourToTheSecond) {
  const Parameters colours{{"b1", 100.0}, {"b2", 150.0}, {"g1", 255.0},
                           {"g2", 0.0},   {"r1", 77.0},  {"r2", 77.0}};
  const cv::Mat levels = host::as_colour((cv::Mat1b(1, 4) << 0, 51, 128, 255));
  const cv::Mat expected = (cv::Mat3b(1, 4) << cv::Vec3b(100, 255, 77), cv::Vec3b(109, 205, 77),
                            cv::Vec3b(125, 128, 77), cv::Vec3b(149, 2, 77));
  // The second colour is not quite reached: level 255 gives 149 and 2, where the settings say 150
  // and 0.
  EXPECT_TRUE(alike(render("gradient_map", levels, colours), expected));

  Parameters by_channel = colours;
  by_channel["keep_tones"] = 1.0;
  // With keep_tones each channel is mapped by its own level: blue by 51, green by 255 and red by
  // 0.
  EXPECT_TRUE(alike(render("gradient_map", flat(3, 3, {51, 255, 0}), by_channel),
                    flat(3, 3, {109, 2, 77})));
  EXPECT_TRUE(alike(render("gradient_map", photo(), {{"split_grid_size", 3.0}}),
                    render("gradient_map", photo()), {2}));
}

TEST(Grading, OnlyGradientMapAndBrightContrGammaIgnoreTheSubjectMask) {
  const Assets nobody{{"userPhotoMask", flat(160, 120, 0, CV_8UC1)}};
  // The loop variable is a std::string so that the comparisons below look at the text and not at
  // pointers.
  for (const std::string effect :
       {"frozen_2", "frames", "gradient_map", "security_camera_2", "analog_colors", "deblur",
        "index_colors", "bright_contr_gamma"}) {
    const bool ignores = effect == "gradient_map" || effect == "bright_contr_gamma";
    // An all-zero mask selects no subject, so an effect that respects it returns the photo
    // untouched.
    EXPECT_TRUE(alike(render(effect, photo(), {{"userPhotoHasMask", 1.0}}, nobody),
                      ignores ? render(effect, photo()) : photo()))
        << effect;
  }
}

TEST(Grading, LayersComeInTheirOrder) {
  const auto all = [](double level) { return flat(8, 6, cv::Scalar::all(level)); };
  const Parameters grey_camera{{"vignette_size", 2.0}, {"r1", 0.0},   {"g1", 0.0},  {"b1", 0.0},
                               {"r2", 255.0},          {"g2", 255.0}, {"b2", 255.0}};
  const auto frost = [](double intensity) {
    return Parameters{{"contrast", 0.5}, {"brightness", 10.0}, {"intensity", intensity}};
  };
  // The background picture decides where the border goes: black keeps the photo's 100 and white
  // shows the border's 90.
  const Parameters border{{"r0", 90.0}, {"g0", 90.0}, {"b0", 90.0}};
  const struct {
    std::string effect;
    Parameters parameters;
    Assets assets;
    double level;
  } cases[] = {
      // 100 is adjusted to 60, lit to 177 and multiplied to 142; the photo over that gives 118.
      {"frozen_2", frost(10), {{"backgroundImg", all(204)}}, 142},
      {"frozen_2", frost(0), {{"backgroundImg", all(204)}}, 118},
      {"frames", border, {{"backgroundImg", all(0)}}, 100},
      {"frames", border, {{"backgroundImg", all(255)}}, 90},
      // Darkened twice to 64, mapped to 63, then overlaid to 101 and to 40.
      {"security_camera_2",
       grey_camera,
       {{"vignette", all(204)}, {"noise", all(204)}, {"strips", all(51)}},
       40},
  };
  for (const auto& [effect, parameters, assets, level] : cases) {
    EXPECT_TRUE(alike(render(effect, all(100), parameters, assets), all(level), {1})) << effect;
  }
}

TEST(IndexColors, FindsTheNearestColourOfSmallAndLargePalettes) {
  // Runs of one colour, as well as a new colour at every pixel.
  const cv::Mat3b speckled = noise(60, 50, CV_8UC3, 7);
  cv::Mat3b runs;
  cv::resize(speckled, runs, {}, 3, 1, cv::INTER_NEAREST);
  for (const cv::Mat3b& colours : {speckled, runs}) {
    // Palettes of 1, 12 and 600 colours. Dividing the last by 3 crowds its colours into the dark
    // corner of the cube.
    for (const cv::Mat3b& palette :
         std::vector<cv::Mat3b>{noise(1, 1), noise(4, 3), noise(30, 20) / 3}) {
      const cv::Mat3b result = applied(
          colours, [&](Image in, Image out) { host::index_colors(in, out, image_of(palette)); });
      for (int i = 0; i < static_cast<int>(colours.total()); ++i) {
        const auto distance = [&](cv::Vec3i colour) {
          return cv::norm(colour - cv::Vec3i(colours(i)));
        };
        // Larger than any possible distance, as black to white is about 442.
        double least = 1000;
        for (const cv::Vec3b& colour : palette) least = std::min(least, distance(colour));
        // Compares distances and not colours, since two palette entries may be equally near and
        // either is a correct answer.
        ASSERT_EQ(distance(result(i)), least);
      }
    }
  }
}

TEST(AnalogColors, LooksItsPictureUpAmongTheAssets) {
  EXPECT_TRUE(
      alike(render("analog_colors", photo(), {{"clut", "mine"}}, {{"mine", flat(8, 8, {1, 2, 3})}}),
            flat(160, 120, {1, 2, 3})));
  // A path that matches no asset has to fail with its own text in the message.
  EXPECT_TRUE(fails_naming("/tmp/look.png", [] {
    render("analog_colors", photo(), {{"clut", "/tmp/look.png"}});
  }));
}

}  // namespace
}  // namespace quorle::testing
