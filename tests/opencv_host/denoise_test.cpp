/*
 * Runs the denoising filters on photographs and synthetic pictures and measures how far the
 * results lie from a reference: OpenCV's exact bilateral filter, a plain walk along the curves, or
 * the picture before grain was added. The curve tests share the settings in along_edges, which the
 * plain walk follows partly by reading them and partly through numbers of its own.
 */
#include "host/denoise.h"

#include <cmath>

#include <opencv2/imgproc.hpp>

#include "opencv_host/analysis/orientation_field.h"
#include "opencv_host/core/forms.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

// plain_curve_smoothing reads alpha and sigma from here but spells out its step length, angles and
// reach, so a change to the other settings may have to be matched there by hand.
constexpr host::CurveSmoothing along_edges{0.1, 1, 1.25, 10, 30, 0.8, 30, 2, 0, true};

cv::Mat curve_smoothed(const cv::Mat& pixels, const host::CurveSmoothing& settings) {
  return applied(pixels,
                 [&](Image in, Image out) { host::cimg_blur_anisotropic(in, out, settings); });
}

cv::Mat grainy(const cv::Mat& pixels) {
  // Byte noise of 0 to 255 shrinks to 0 to 16 and moves down by 8, so the grain both darkens and
  // lightens.
  return pixels + noise(pixels.cols, pixels.rows, pixels.type()) / 16 - cv::Scalar::all(8);
}

TEST(BilateralGrid, AgreesWithTheExactFilter) {
  const cv::Mat grey = grainy(host::as_grey(photo(131, 203)));
  for (const cv::Vec2d& sigma : {cv::Vec2d(10, 7), cv::Vec2d(5, 10), cv::Vec2d(2.4, 30)}) {
    cv::Mat exact;
    // The first sigma is spatial, the second tonal, and OpenCV takes them in the opposite order.
    // The window reaches three spatial sigmas each way: 61 pixels for a sigma of 10.
    cv::bilateralFilter(grey, exact, 6 * cvCeil(sigma[0]) + 1, sigma[1], sigma[0]);
    const auto filter = [&](Image in, Image out) {
      host::cimg_blur_bilateral(in, out, sigma[0], sigma[1]);
    };
    EXPECT_TRUE(alike(applied(grey, filter), exact, {3, sigma[1]})) << sigma;
  }
}

// The whole fan of directions, each walked in floats.
cv::Mat plain_curve_smoothing(const cv::Mat1b& grey) {
  const host::OrientationField field(grey, along_edges.alpha, along_edges.sigma);
  const auto nearest = [&](cv::Point2f at) {
    return cv::Point(std::clamp(cvRound(at.x), 0, grey.cols - 1),
                     std::clamp(cvRound(at.y), 0, grey.rows - 1));
  };
  const auto walk = [&](cv::Point2f at, float way, int steps) {
    double sum = 0;
    cv::Point2f heading = field.at(at).tangent * way;
    for (int step = 0; step < steps; ++step) {
      const host::Orientation here = field.at(nearest(at));
      heading = here.tangent_towards(heading);
      // A strength of 1 shortens the step from 0.8 to about 0.75. The position moves before it is
      // sampled, so neither walk counts the starting pixel; the caller adds it once.
      at += heading * 0.8 * std::pow(1 + 3 * here.strength * here.strength, -0.05);
      sum += grey(nearest(at));
    }
    return sum;
  };
  cv::Mat1f mean(grey.size(), 0);
  mean.forEach([&](float& sample, const int* index) {
    const cv::Point pixel(index[1], index[0]);
    for (const double degrees : {15, 45, 75}) {
      // The three angles give 19, 14 and 5 steps each way, hence means over 39, 29 and 11 samples
      // that weigh a third each.
      const int steps = cvRound(2 * std::sqrt(60) * std::cos(degrees * CV_PI / 180) / 0.8);
      sample +=
          (grey(pixel) + walk(pixel, 1, steps) + walk(pixel, -1, steps)) / (2 * steps + 1) / 3;
    }
  });
  return host::as_bytes(mean);
}

TEST(CurveSmoothing, AgreesWithThePlainWalk) {
  const cv::Mat grey = host::as_grey(photo(90, 70));
  EXPECT_TRUE(alike(curve_smoothed(grey, along_edges), plain_curve_smoothing(grey), {3, 20}));
}

TEST(CurveSmoothing, CrossesEdgesOnlyAsFarAsTheAnisotropyLets) {
  cv::Mat stripes = flat(70, 50, 40, CV_8UC1);
  for (int y = 0; y < stripes.rows; y += 10) stripes.rowRange(y, y + 5) = 200;
  EXPECT_LT(mean_difference(curve_smoothed(grainy(stripes), along_edges), stripes), 1.5);
  host::CurveSmoothing all_ways = along_edges;
  all_ways.anisotropy = 0;
  // Stripes of 40 and 200 blurred completely would become 120, a difference of 80; half of that
  // already proves that the edges were crossed.
  EXPECT_GT(mean_difference(curve_smoothed(stripes, all_ways), stripes), 40);
}

TEST(Denoise, EveryFilterRemovesGrainAndKeepsAnEdgeAndTheAlpha) {
  cv::Mat clean = flat(64, 48, {60, 90, 120});
  clean.colRange(32, 64) = cv::Scalar(200, 170, 40);
  const cv::Mat given = host::with_alpha_of(grainy(clean), noise(64, 48, CV_8UC4));
  const std::function<void(Image, Image)> filters[] = {
      [](Image in, Image out) { host::cimg_blur_bilateral(in, out, 10, 7); },
      [](Image in, Image out) { host::cimg_blur_anisotropic(in, out, along_edges); },
      [](Image in, Image out) { host::nlmeans(in, out, 3); }, host::cimg_test};
  for (const auto& filter : filters) {
    const cv::Mat result = applied(given, filter);
    EXPECT_LT(mean_difference(host::as_colour(result), clean), 2);
    // Both sides have the same colours, so this can fail through the alpha alone.
    EXPECT_TRUE(alike(result, host::with_alpha_of(result, given)));
  }
}

}  // namespace
}  // namespace quorle::testing
