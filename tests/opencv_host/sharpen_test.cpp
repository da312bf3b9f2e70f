/*
 * Checks sharpening, deblurring, the shock filter and local contrast normalisation, mostly against
 * slow references written with plain OpenCV calls. The references share two helpers, a Gaussian
 * blur and a Laplacian, and work in floats, converting to the depth of the input only at the end.
 * The code under test runs through applied, and alike or a norm compares the two results within a
 * tolerance. Other tests need no reference and check a property instead, such as a bound on the
 * change, stability at extreme settings or a flat ground that stays flat.
 */
#include "host/sharpen.h"

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/forms.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

using host::as_bytes;
using host::as_floats;

// The result keeps the depth of its input, so bytes come back rounded. The reflecting border also
// counts in the comparisons, since the tested filters must agree up to the edge.
cv::Mat blurred(const cv::Mat& pixels, double sigma) {
  cv::Mat result;
  cv::GaussianBlur(pixels, result, {}, sigma, sigma, cv::BORDER_REFLECT);
  return result;
}

// Aperture 1 selects the four-neighbour kernel: a pixel of 10 beside 13, 10, 10 and 10 gives 3.
// With a replicated border a missing neighbour equals the pixel itself and adds nothing, so
// pictures one pixel wide work too.
cv::Mat laplacian(const cv::Mat& floats) {
  cv::Mat result;
  cv::Laplacian(floats, result, CV_32F, 1, 1, 0, cv::BORDER_REPLICATE);
  return result;
}

TEST(Sharpen, SubtractsTheLaplacianScaledToTheAmplitude) {
  for (const cv::Mat& pixels : {photo(), noise(67, 35, CV_32FC1), noise(1, 9), noise(2, 1)}) {
    const cv::Mat bend = laplacian(as_floats(pixels));
    // The largest bend in the whole picture, over all channels, is scaled to 300. If it is 600,
    // the factor is 0.5 and a bend of 40 takes 20 off its pixel.
    const cv::Mat plain = as_floats(pixels) - bend * (300 / cv::norm(bend, cv::NORM_INF));
    const cv::Mat fast =
        applied(pixels, [](Image in, Image out) { host::cimg_sharpen(in, out, 300); });
    EXPECT_TRUE(alike(fast, host::with_depth(plain, pixels.depth()), {1}));
  }
}

TEST(Sharpen, DoesNotAmplifyTheRoundingOfAFlatImage) {
  // Floats near 200 lie about 1.5e-5 apart, so a noise sample of 100, scaled to 2e-5, is about one
  // rounding step. Scaling the largest bend up to the amplitude without a limit would turn this
  // into visible grain.
  const cv::Mat nearly_flat = 200 + noise(40, 30, CV_32FC1) * 2e-7;
  EXPECT_TRUE(alike(applied(nearly_flat, [](Image image, Image) { host::sharpen(image, 8000); }),
                    nearly_flat));
}

cv::Mat deblurred(const cv::Mat& pixels, host::Deblur settings) {
  return applied(pixels, [&](Image in, Image out) { host::deblur(in, out, settings); });
}

// Iterations are taken several at a time over strips of rows: a tall picture and a count that does
// not divide evenly show whether the strips and passes join up.
TEST(Deblur, AgreesWithThePlainIterationAndUndoesABlur) {
  cv::Mat grey;
  cv::cvtColor(photo(70, 230), grey, cv::COLOR_BGR2GRAY);
  for (const auto& [sharp, iterations] : {std::pair(photo(), 10), std::pair(grey, 7)}) {
    const cv::Mat soft = blurred(sharp, 1.5);
    cv::Mat plain = as_floats(soft);
    for (int step = 0; step < iterations; ++step) {
      // The step adds what the reblurred estimate lacks, plus a little smoothing: with soft 100,
      // reblurred 94 and a Laplacian of 10 it adds 7 * 0.5 / 1.2, about 2.9. Both filters read the
      // whole previous estimate before any pixel changes, which work done strip by strip has to
      // reproduce.
      plain += (as_floats(soft) - blurred(plain, 1.5) + 0.1 * laplacian(plain)) * (0.5 / 1.2);
    }
    const cv::Mat restored = deblurred(soft, {1.5, iterations});
    EXPECT_TRUE(alike(restored, as_bytes(plain), {1, 8}));
    // Matching the reference is not enough: the result must also lie at least 15 percent closer to
    // the sharp picture than the blurred one does.
    EXPECT_LT(cv::norm(restored, sharp), 0.85 * cv::norm(soft, sharp));
  }
}

TEST(Deblur, MakesTheSameStepsOnAPictureTallerThanItsStrips) {
  const cv::Mat soft = blurred(noise(29, 400, CV_32FC1), 0.8) / 2;
  for (const int iterations : {1, 6, 9}) {
    // The clone is needed because the loop adds to plain in place and soft must stay the fixed
    // target.
    cv::Mat plain = soft.clone();
    for (int step = 0; step < iterations; ++step)
      plain += (soft - blurred(plain, 1.5) + 0.1 * laplacian(plain)) * (0.5 / 1.2);
    EXPECT_LT(cv::norm(deblurred(soft, {1.5, iterations}), plain, cv::NORM_INF), 1e-3)
        << iterations << " iterations";
  }
}

TEST(Deblur, IsBoundedByDtAndStableAtAnySetting) {
  // Two iterations of at most 1.5 each can move a sample by no more than 3. The comparison relies
  // on noise giving the same pixels for the same arguments.
  EXPECT_LE(cv::norm(deblurred(noise(50, 40), {3, 2, 1.5}), noise(50, 40), cv::NORM_INF), 3);
  const cv::Mat faint = 128 + noise(50, 40, CV_32FC1) / 64;
  // With dt at 1e9 the bound no longer restrains a step, so an unstable iteration would have a
  // hundred rounds to grow out of the faint grain.
  for (const double regularisation : {0.1, 1.0, 1e9}) {
    EXPECT_TRUE(alike(deblurred(faint, {0.3, 100, 1e9, regularisation}), faint, {6}));
  }
}

TEST(ShockFilter, TurnsASoftEdgeIntoAStepWithoutNewColours) {
  cv::Mat step = flat(40, 40, {200, 40, 30});
  step.colRange(20, 40) = cv::Scalar(60, 180, 220);
  // The transposed picture puts the same edge across the rows, so both directions of the filter
  // are covered.
  for (const cv::Mat& edge : {step, cv::Mat(step.t())}) {
    const cv::Mat soft = blurred(edge, 1.5);
    const auto shocked = [&](double blend, int iterations) {
      return applied(soft, [&](Image in, Image out) {
        host::shock_filter(in, out, {1, 3, blend, iterations});
      });
    };
    EXPECT_TRUE(alike(shocked(1, 8), edge, {2}));
    // A blend of 0.5 lies halfway between the input and one full iteration: 100 that would become
    // 140 becomes 120.
    EXPECT_TRUE(alike(shocked(0.5, 1), soft / 2 + shocked(1, 1) / 2, {2}));
    // Plain mixing with a weight of 4 would overshoot the two colours of the edge. The result
    // expected instead is that of three full iterations.
    EXPECT_TRUE(alike(shocked(4, 1), shocked(1, 3)));
  }
}

// At full size, for a radius of 8, smoothnesses of 5 and 20 and an amplitude of 10: the extremes
// two standard deviations from the mean of a Gaussian window of sigma 8, and a ground that leaves
// out the samples that stand apart from their surroundings.
cv::Mat plain_normalisation(const cv::Mat& grey) {
  const cv::Mat samples = as_floats(grey);
  const auto deviation = [&](double sigma) {
    cv::Mat spread;
    // This is the mean of the squares less the square of the mean: equal parts of 100 and 140 give
    // 14800 - 14400 = 400, a deviation of 20. Rounding can leave a flat area slightly below zero,
    // and the root of that would be NaN, hence the maximum with 0.
    cv::sqrt(cv::max(blurred(samples.mul(samples), sigma) -
                         blurred(samples, sigma).mul(blurred(samples, sigma)),
                     0),
             spread);
    return spread;
  };
  const cv::Mat mean = blurred(samples, 8);
  const cv::Mat around = blurred(samples, 20);
  // Distance is measured in local deviations, with a floor of 8 so that a flat area does not
  // divide by almost nothing. A sample two deviations away keeps a weight of about 0.14.
  cv::Mat apart = (samples - around) / cv::max(deviation(20), 8);
  cv::Mat weight;
  cv::exp(-0.5 * apart.mul(apart), weight);
  // Dividing by the blurred weights makes this a true weighted mean, so samples with little weight
  // do not darken the ground.
  const cv::Mat ground = blurred(weight.mul(samples), 20) / blurred(weight, 20);
  const auto gain = [](const cv::Mat& spread) {
    // A spread of 255 gives a gain of 1, 85 gives 2, and anything up to 36 gives about 4, which
    // limits how far faint grain is raised.
    return 1 + (255 / cv::min(cv::max(spread, 36), 255) - 1) / 2;
  };
  const cv::Mat detail_gain = gain(blurred(4 * deviation(8), 5));
  const cv::Mat level_gain = gain(blurred(4 * deviation(20), 5));
  // The three terms add up to the sample itself when both gains are 1, so an area that already
  // spans the full range is left alone.
  return as_bytes(ground + (mean - ground).mul(level_gain) + (samples - mean).mul(detail_gain));
}

TEST(NormalizeLocal, BothFormsAgreeWithThePlainOneAndKeepToTheirRange) {
  const cv::Mat grey = host::as_grey(photo(321, 243));
  const cv::Mat plain = plain_normalisation(grey);
  for (const auto form : {host::normalize_local, host::normalize_local_painting}) {
    const auto normalised = [&](const host::LocalContrast& settings) {
      return applied(grey, [&](Image in, Image out) { form(in, out, settings); });
    };
    EXPECT_LT(mean_difference(normalised({10, 8, 5, 20}), plain),
              0.1 * mean_difference(grey, plain));
    // Smoothnesses below 1 are fractions of the longer side, 321 here, so both settings describe
    // the same windows.
    EXPECT_TRUE(alike(normalised({10, 8, 5.0 / 321, 20.0 / 321}), normalised({10, 8, 5, 20}), {1}));
    const cv::Mat cut = normalised({10, 8, 5, 20, 1, 60, 180});
    const cv::Mat squeezed = normalised({10, 8, 5, 20, 0, 60, 180});
    // The upper limit of checkRange is exclusive, so 181 admits 180.
    EXPECT_TRUE(cv::checkRange(cut, true, nullptr, 60, 181));
    // Cutting piles up at 180 whatever lies above it, while squeezing should leave less than a
    // tenth as many pixels exactly there.
    EXPECT_LT(cv::countNonZero(squeezed == 180), cv::countNonZero(cut == 180) / 10);
  }
}

// A flat sky with 8-pixel dark dots on its left half. Every window is a Gaussian and the ground
// leaves the dots out, so the sky around a dot stays as it is far away, with no outline of a
// window, while the dots themselves gain contrast.
TEST(NormalizeLocal, LeavesTheFlatGroundAroundASmallDarkObject) {
  cv::Mat sky = flat(480, 360, {225, 165, 105});
  cv::Mat dots(sky.size(), CV_8U, cv::Scalar(0));
  for (int y = 40; y < sky.rows; y += 70)
    for (int x = 40; x < 240; x += 70) cv::circle(dots, {x, y}, 4, 255, -1);
  sky.setTo(cv::Scalar(40, 40, 45), dots);
  cv::Mat distance;
  // The transform measures the distance to the nearest zero pixel, so the mask is inverted to make
  // the dots the zeros.
  cv::distanceTransform(~dots, distance, cv::DIST_L2, 5);
  const cv::Mat far = distance > 120;
  const host::LocalContrast callers[] = {{6, 16, 4, 20},  {3, 25, 0.04, 0.02}, {10, 25, 0.04, 0.02},
                                         {20, 10, 5, 20}, {60, 10, 5, 20},     {11, 6, 5, 20},
                                         {5, 6, 5, 20},   {3, 10, 5, 20}};
  for (const auto form : {host::normalize_local, host::normalize_local_painting}) {
    for (const host::LocalContrast& settings : callers) {
      const cv::Mat out = applied(sky, [&](Image in, Image o) { form(in, o, settings); });
      const cv::Scalar ground = cv::mean(out, far);
      // Rings two pixels wide, from 10 to 32 pixels off a dot, are averaged separately, so a faint
      // halo at one distance is not diluted by the rest of the sky.
      for (int from = 10; from < 32; from += 2) {
        const cv::Scalar band = cv::mean(out, (distance >= from) & (distance < from + 2));
        for (int channel = 0; channel < 3; ++channel) {
          EXPECT_NEAR(band[channel], ground[channel], 6)
              << settings.amplitude << ", " << settings.radius << ": " << from << " pixels off";
        }
      }
      // Channel 2 of the sky starts at 105 and must stay there, while the dots start at 45 and may
      // only get darker.
      EXPECT_NEAR(ground[2], 105, 2);
      EXPECT_LE(cv::mean(out, dots)[2], 45) << settings.amplitude << ", " << settings.radius;
    }
  }
}

}  // namespace
}  // namespace quorle::testing
