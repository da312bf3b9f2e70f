/*
 * Checks the host's blending against results worked out independently. For the blend modes, every
 * pair of greys is compared with a formula in doubles, and the two modes that work in a colour
 * space are checked again on coloured noise through OpenCV's own conversions. Mask and alpha
 * blending are compared with flat colours small enough to work out by hand. Host calls that yield
 * a picture go through applied(), which takes the base as input and returns the output.
 */
#include "host/blend.h"

#include <cmath>

#include <opencv2/imgproc.hpp>

#include "support/harness.h"

namespace quorle::testing {
namespace {

// Both branches give `base` at a top of 0.5, so the curve has no step there.
double plain_hardlight(double top, double base) {
  return top <= 0.5 ? 2 * top * base : 1 - 2 * (1 - top) * (1 - base);
}

double plain_softlight(double top, double base) {
  // The two curves meet at a base of 0.25, where each gives 0.5.
  const double lifted = base <= 0.25 ? ((16 * base - 12) * base + 4) * base : std::sqrt(base);
  return top <= 0.5 ? base - (1 - 2 * top) * base * (1 - base)
                    : base + (2 * top - 1) * (lifted - base);
}

// The textbook formulas, on 0 to 1.
double plain_blend(BlendMode mode, double top, double base) {
  switch (mode) {
    case BlendMode::multiply: return top * base;
    case BlendMode::overlay: return plain_hardlight(base, top);
    case BlendMode::addition: return top + base;
    // A top of 128 leaves the base as it is.
    case BlendMode::grain_merge: return top + base - 128.0 / 255;
    case BlendMode::screen: return top + base - top * base;
    case BlendMode::hardlight: return plain_hardlight(top, base);
    case BlendMode::difference: return std::abs(top - base);
    case BlendMode::darken: return std::min(top, base);
    case BlendMode::lighten: return std::max(top, base);
    // White is tested first, so a black top over a white base gives 1, not 0; the second test
    // avoids dividing by 0.
    case BlendMode::burn: return base == 1 ? 1 : top == 0 ? 0 : 1 - (1 - base) / top;
    case BlendMode::softlight: return plain_softlight(top, base);
    // Here black wins: a white top over a black base stays 0.
    case BlendMode::dodge: return base == 0 ? 0 : top == 1 ? 1 : base / (1 - top);
    // On greys these last two modes reduce to one of the inputs; their effect on colours has a
    // test of its own.
    case BlendMode::value: return top;
    case BlendMode::color: return base;
  }
  return -1;
}

cv::Mat blended(const cv::Mat& top, const cv::Mat& base, BlendMode mode) {
  return applied(base, [&](Image in, Image out) { host::blend(image_of(top), in, out, mode); });
}

TEST(Blend, EveryModeFollowsItsFormulaForEveryPairOfGreys) {
  cv::Mat_<uchar> top(256, 256);
  // Each sample is its row number, and the transpose used as the base holds column numbers. Pixel
  // (200, 30) thus blends 200 over 30, and the 65536 pixels cover every pair.
  top.forEach([](uchar& sample, const int* at) { sample = static_cast<uchar>(at[0]); });
  for (const auto& [name, mode] : blend_mode_names) {
    cv::Mat_<float> exact(256, 256);
    exact.forEach([mode = mode](float& sample, const int* at) {
      sample = static_cast<float>(
          255 * std::clamp(plain_blend(mode, at[0] / 255.0, at[1] / 255.0), 0.0, 1.0));
    });
    // The exact values are not rounded, so a correctly rounded byte may be off by half a level;
    // the rest is slack for floats.
    EXPECT_TRUE(alike(cv::Mat_<float>(blended(top, top.t(), mode)), exact, {0.501})) << name;
  }
}

// The channels of `from` in a colour space, but for one that comes from `other`.
cv::Mat with_channel_of(const cv::Mat& from, const cv::Mat& other, int channel, int there,
                        int back) {
  // Floats keep the hue and the other channels from being rounded to bytes on the way.
  const auto converted = [&](const cv::Mat& pixels) {
    cv::Mat floats;
    pixels.convertTo(floats, CV_32F, 1.0 / 255);
    cv::cvtColor(floats, floats, there);
    return floats;
  };
  cv::Mat result = converted(from);
  cv::mixChannels(converted(other), result, {channel, channel});
  cv::cvtColor(result, result, back);
  result.convertTo(result, CV_8U, 255);
  return result;
}

TEST(Blend, ValueAndColorTradeOneChannelOfTheirColourSpace) {
  const cv::Mat top = noise(64, 64, CV_8UC3, 1);
  const cv::Mat base = noise(64, 64, CV_8UC3, 2);
  // Hue and saturation stay those of the base, with V, channel 2, from the top. Below, the top
  // gives hue and saturation and the base gives L, channel 1 of HLS.
  EXPECT_TRUE(alike(blended(top, base, BlendMode::value),
                    with_channel_of(base, top, 2, cv::COLOR_BGR2HSV, cv::COLOR_HSV2BGR), {1}));
  EXPECT_TRUE(alike(blended(top, base, BlendMode::color),
                    with_channel_of(top, base, 1, cv::COLOR_BGR2HLS, cv::COLOR_HLS2BGR), {1}));
}

TEST(Blend, WidensGreyKeepsAlphaAndRefusesTwoSizes) {
  EXPECT_TRUE(alike(
      blended(flat(3, 2, {10, 20, 30, 77}, CV_8UC4), flat(3, 2, 5, CV_8UC1), BlendMode::addition),
      flat(3, 2, {15, 25, 35, 77}, CV_8UC4)));
  EXPECT_TRUE(fails_naming("blend: the images differ in size: 3 x 2 and 4 x 2",
                           [] { blended(noise(3, 2), noise(4, 2), BlendMode::screen); }));
}

TEST(BlendMask, WeighsByGreyOrChannelByChannel) {
  const auto through = [](const cv::Mat& mask) {
    return applied(flat(5, 40, {0, 100, 200}), [&](Image in, Image out) {
      host::blend_mask(in, image_of(flat(5, 40, cv::Scalar::all(255))), image_of(mask), out);
    });
  };
  // 51 / 255 is 0.2, so the channels move a fifth of the way to 255: 100 + 0.2 * 155 is 131. With
  // four channels each has its own weight, and the fourth, 9, has no effect.
  EXPECT_TRUE(alike(through(flat(5, 40, 51, CV_8UC1)), flat(5, 40, {51, 131, 211})));
  EXPECT_TRUE(alike(through(flat(5, 40, {255, 0, 51, 9}, CV_8UC4)), flat(5, 40, {255, 100, 211})));
}

TEST(AlphaBlending, UsesStraightAlphaAndClips) {
  const Workbench bench;
  // An alpha of 63.75 is a quarter: 200 / 4 + 0 is 50, and 0 + 200 * 3 / 4 is 150. Premultiplied
  // colours would give 200 in the first channel.
  const Image top = image_of(flat(4, 4, {200, 100, 0, 63.75}, CV_32FC4));
  const cv::Mat base = flat(4, 4, {0, 100, 200});
  EXPECT_TRUE(alike(applied(base, [&](Image in, Image out) { host::alpha_blend(top, in, out); }),
                    flat(4, 4, {50, 100, 150})));

  cv::Mat expected = base.clone();
  // Placed at -2, 3, the 4 by 4 top keeps only its last two columns and its first row in view; the
  // 9 by 9 source area is cut to the top's size.
  expected(cv::Rect(0, 3, 2, 1)) = cv::Scalar(50, 100, 150);
  EXPECT_TRUE(alike(applied(base,
                            [&](Image, Image out) {
                              host::overlayTo(top, out, {0, 0, 9, 9}, {-2, 3});
                            }),
                    expected));
}

}  // namespace
}  // namespace quorle::testing
