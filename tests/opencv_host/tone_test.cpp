/*
 * Checks the colour operations against results reached another way: OpenCV's own calls, levels
 * worked by hand, or the same formula evaluated directly. Operations run through applied, and
 * lambdas bind the arguments that go beyond its input and output images. The pictures for
 * equalising and matching are squeezed first, so that no channel clips.
 */
#include "host/tone.h"

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/forms.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

TEST(Equalize, EvensTheLumaAndKeepsTheHue) {
  // Levels end up in 70 to 134, so the offsets of -20 and +40 below give 50 to 174 and nothing
  // saturates.
  const cv::Mat dull = noise(64, 48, CV_8UC1) / 4 + 70;
  cv::Mat reddish, even;
  cv::merge(std::vector<cv::Mat>{dull - 20, dull, dull + 40}, reddish);
  // With the usual luma weights the offsets add about 40 * 0.299 - 20 * 0.114 = 9.7 to each pixel
  // alike. Equalising depends on the order and share of levels, not on such a shift, so dull
  // serves as the reference.
  cv::equalizeHist(dull, even);
  const cv::Mat3b result = applied(reddish, host::equalize);
  EXPECT_TRUE(alike(host::as_grey(result), even, {1}));
  for (const cv::Vec3b& colour : result) {
    // Red led green by 40 and green led blue by 20. The ratio of 2 to 1 must survive, give or take
    // rounding.
    ASSERT_NEAR(colour[2] - colour[1], 2 * (colour[1] - colour[0]), 3);
  }
}

TEST(HistMatch, UndoesARisingMapOfEachChannel) {
  const cv::Mat original = photo() / 2;
  // Halved levels reach 128 at most, and 128 * 1.5 + 50 = 242 still fits a byte, so the map can be
  // undone.
  const cv::Mat shifted = original * 1.5 + cv::Scalar(50, 0, 20);
  cv::Mat reference;
  // Twice the pixels with the same shares of levels: matching must compare shares, not counts.
  cv::repeat(original, 2, 1, reference);
  const auto match = [&](Image in, Image out) { host::hist_match(in, image_of(reference), out); };
  EXPECT_TRUE(alike(applied(shifted, match), original));
}

TEST(BrightContrGamma, MovesALevelAsDocumented) {
  // The last values show the order of steps: 20 lifts 64 to 100, the first -50 halves the distance
  // to 128 and gives 114, the second squares the fraction, 255 * (114 / 255)^2 = 51. The huge
  // negative value must clamp to 0. The alpha of 9 has to pass through untouched.
  const std::pair<host::Tone, double> cases[] = {{{0, 0, 0}, 64},      {{20, 0, 0}, 100},
                                                 {{0, -50, 0}, 96},    {{0, 0, 50}, 128},
                                                 {{20, -50, -50}, 51}, {{-1e9, 0, 0}, 0}};
  for (const auto& [tone, level] : cases) {
    const auto adjust = [&](Image in, Image out) { host::bright_contr_gamma(in, out, tone); };
    EXPECT_TRUE(alike(applied(flat(2, 2, {64, 64, 64, 9}, CV_8UC4), adjust),
                      flat(2, 2, {level, level, level, 9}, CV_8UC4)));
  }
}

// Mixes the channels and takes their maximum, which tetrahedra interpolate exactly and cubes do
// not.
cv::Vec3d graded(cv::Vec3d colour) {
  return {colour[2], 255 - colour[0], std::max({colour[0], colour[1], colour[2]})};
}

TEST(ClutCorrect, InterpolatesHaldPicturesOfAnyLevel) {
  const cv::Mat colours = noise(75, 41);
  cv::Mat3b expected = colours.clone();
  for (cv::Vec3b& colour : expected) colour = graded(colour);
  for (const int level : {2, 3, 8}) {
    // Level 2 has 4 steps a channel and a picture of 8 by 8, which is 4 * 4 * 4 = 64 nodes. Red
    // runs fastest and blue slowest; nodes lie 255 / 3 = 85 apart.
    const int steps = level * level;
    cv::Mat3b hald(level * steps, level * steps);
    for (int i = 0; cv::Vec3b & node : hald) {
      node = graded(cv::Vec3d(i / steps / steps, i / steps % steps, i % steps) *
                    (255.0 / (steps - 1)));
      ++i;
    }
    const auto grade = [&](Image in, Image out) { host::clut_correct(in, image_of(hald), out); };
    EXPECT_TRUE(alike(applied(colours, grade), expected, {1})) << level;
  }
}

TEST(ClutCorrect, RejectsOtherSizes) {
  const Workbench bench;
  const Image image = image_of(photo());
  // One pixel would be level 1 with a single step, 64 by 32 is not square, and 100 lies between
  // the cubes 64 and 125.
  for (const cv::Mat& lookup : {noise(1, 1), noise(64, 32), noise(100, 100)}) {
    EXPECT_TRUE(fails_naming("no Hald picture",
                             [&] { host::clut_correct(image, image_of(lookup), image); }));
  }
}

}  // namespace
}  // namespace quorle::testing
