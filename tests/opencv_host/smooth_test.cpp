// The fast smoothing and edge kernels, each against a plain version.
#include "host/smooth.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include "host/arithmetic.h"
#include "host/edges.h"
#include "host/geometry.h"
#include "host/radial_blur.h"
#include "opencv_host/analysis/orientation_field.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/smooth/gaussian.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

using host::as_floats;

// `primitive(image, image, settings...)` on the pixels.
template <typename Primitive, typename... Settings>
cv::Mat after(Primitive primitive, const cv::Mat& pixels, Settings... settings) {
  return applied(pixels, [&](Image from, Image to) { primitive(from, to, settings...); });
}

// Edges and grain, in a size that is no multiple of a strip or a vector.
cv::Mat grainy_photo() { return photo(151, 107) * 0.9 + noise(151, 107) * 0.05; }

cv::Mat plain_gaussian(const cv::Mat& pixels, double sigma) {
  cv::Mat blurred;
  // The blur runs in floats even for bytes, so rounding happens once, at the end, and OpenCV picks
  // the wider kernel it uses for floats.
  cv::GaussianBlur(as_floats(pixels), blurred, {}, sigma, sigma, cv::BORDER_REFLECT);
  return host::with_depth(blurred, pixels.depth());
}

cv::Mat derivative(const cv::Mat& plane, int dx, int dy) {
  cv::Mat slope;
  // The Scharr weights 3, 10 and 3 add up to 16 and span two pixels, so 1/32 turns the sum into a
  // slope per pixel: a ramp that rises by 5 gives 160 / 32 = 5.
  cv::Scharr(plane, slope, CV_32F, dx, dy, 1.0 / 32, 0, cv::BORDER_REFLECT);
  return slope;
}

// The derivative along the rows of a flux that turns back at their ends.
cv::Mat outflow(const cv::Mat& flux) {
  cv::Mat extended;
  // The mirrored, negated ends let nothing cross the border, so the outflow of a row sums to zero.
  // For a flux of 3, 5 the extended row is -3, 3, 5, -5 and the differences are 4 and -4. The two
  // added columns are dropped again afterwards.
  cv::hconcat(std::vector<cv::Mat>{-flux.col(0), flux, -flux.col(flux.cols - 1)}, extended);
  return derivative(extended, 1, 0).colRange(1, flux.cols + 1);
}

// One explicit step of diffusion along the local direction of the picture. The products of the
// slopes are summed over the channels, so all planes follow one common direction, and they are
// complete before the second loop starts to change the planes.
cv::Mat plain_diffusion(const cv::Mat& pixels, host::Diffusion diffusion) {
  std::vector<cv::Mat> planes;
  cv::split(pixels, planes);
  cv::Mat1f xx(pixels.size(), 0), xy(pixels.size(), 0), yy(pixels.size(), 0);
  for (const cv::Mat& plane : planes) {
    const cv::Mat dx = derivative(plain_gaussian(plane, diffusion.sigma), 1, 0);
    const cv::Mat dy = derivative(plain_gaussian(plane, diffusion.sigma), 0, 1);
    xx += dx.mul(dx);
    xy += dx.mul(dy);
    yy += dy.mul(dy);
  }
  xx = plain_gaussian(xx, diffusion.rho);
  xy = plain_gaussian(xy, diffusion.rho);
  yy = plain_gaussian(yy, diffusion.rho);
  for (cv::Mat& plane : planes) {
    cv::Mat1f flux_x = derivative(plane, 1, 0), flux_y = derivative(plane, 0, 1);
    for (int i = 0; i < static_cast<int>(plane.total()); ++i) {
      // Half of this angle is the direction of steepest change. With xx = 4, xy = 2 and yy = 1 it
      // is atan2(4, 3) / 2, about 26.6 degrees, which is the direction (2, 1).
      const float angle = std::atan2(2 * xy(i), xx(i) - yy(i)) / 2;
      // Only a thousandth of the flux across the edge is left, while the flux along it passes in
      // full. That is what smooths along lines without blurring them.
      const float blocked = 0.999F * (flux_x(i) * std::cos(angle) + flux_y(i) * std::sin(angle));
      flux_x(i) -= blocked * std::cos(angle);
      flux_y(i) -= blocked * std::sin(angle);
    }
    // outflow works along rows, so the vertical flux is transposed on the way in and its result on
    // the way out.
    plane += diffusion.dt * (outflow(flux_x) + outflow(flux_y.t()).t());
  }
  cv::Mat result;
  cv::merge(planes, result);
  return result;
}

TEST(Blur, MatchesTheExactGaussianInEveryForm) {
  const cv::Mat pictures[] = {grainy_photo(), as_floats(host::as_grey(grainy_photo())),
                              noise(70, 33, CV_8UC4) / 2, noise(2, 90) / 3, noise(1, 1)};
  for (const cv::Mat& picture : pictures) {
    // The sigmas run from less than a pixel to more than the width of the pictures, so that
    // different ways of computing the blur and reflections over the whole picture are all
    // compared.
    for (const double sigma : {0.6, 3.0, 4.6, 12.0, 200.0}) {
      EXPECT_TRUE(alike(after(host::blur, picture, sigma), plain_gaussian(picture, sigma), {2, 3}))
          << picture.size() << " at " << sigma;
    }
    // A sigma below zero leaves the picture as it is, and an enormous one has to end in the plain
    // mean of each channel rather than in an overflow.
    EXPECT_TRUE(alike(after(host::blur, picture, -1), picture));
    EXPECT_TRUE(alike(after(host::blur, picture, 1e300),
                      flat(picture.cols, picture.rows, cv::mean(picture), picture.type()), {1}));
  }
}

// The blur or the resizing of an asset that lasts the run is made once and given again to later
// frames.
TEST(LastingAssets, AreRightInEveryFrameWhateverBecomesOfTheirResults) {
  const cv::Mat mask = noise(64, 48);
  struct Work {
    std::function<void(Image)> on_image;
    std::function<cv::Mat(const cv::Mat&)> expected;
  };
  const Work works[] = {
      {[](Image image) { host::blur(image, image, 3); },
       [](const cv::Mat& pixels) { return host::gaussian(pixels, 3); }},
      {[](Image image) {
         host::resize(image, image, {50, 31});
       },
       [](const cv::Mat& pixels) {
         return host::resized(pixels, {50, 31});
       }},
  };
  for (const auto& [work, expected] : works) {
    // The bench outlives the three frames, so whatever is kept for the asset in the first one is
    // available to the next two.
    const Workbench bench({}, {{"mask", mask}});
    for (int frame = 0; frame < 3; ++frame) {
      const Image result = host::load_image("mask");
      work(result);
      EXPECT_TRUE(alike(pixels_of(result), expected(mask))) << frame;
      // Changed in place, and then no longer an asset's pixels.
      host::multiply_f(result, 0.5, result);
      // The copy is needed because work changes the image in place and the expected result is
      // computed from the pixels before that.
      const cv::Mat halved = pixels_of(result).clone();
      work(result);
      // The image still comes from the asset but no longer holds its pixels, so a result
      // remembered for the asset would be wrong here.
      EXPECT_TRUE(alike(pixels_of(result), expected(halved))) << frame;
      // Neither the halving nor the work may reach the stored asset, or the next frame would start
      // from changed pixels.
      EXPECT_TRUE(alike(pixels_of(host::load_image("mask")), mask)) << frame;
    }
  }
}

TEST(Blur, GivesTheSameRowsOneAtATime) {
  const cv::Mat pictures[] = {as_floats(host::as_grey(grainy_photo())), as_floats(noise(3, 40))};
  for (const cv::Mat& picture : pictures) {
    for (const double sigma : {0.6, 1.0, 4.5}) {
      // The exact comparison below only makes sense for sigmas that GaussianRows convolves
      // directly, so the test stops here if one is not.
      ASSERT_TRUE(host::GaussianRows::convolves_directly(sigma));
      const cv::Mat whole = host::gaussian(picture, sigma);
      host::GaussianRows rows(picture, sigma);
      // Going upwards in steps of three shows that a row does not depend on the rows before it
      // having been read in order.
      for (int y = picture.rows - 1; y >= 0; y -= 3) {
        // The matrix borrows the row without copying it. The cast only satisfies the constructor,
        // since nothing is written through it.
        const cv::Mat row(1, picture.cols, picture.type(), const_cast<float*>(rows.row(y)));
        EXPECT_EQ(cv::norm(row, whole.row(y), cv::NORM_INF), 0)
            << picture.size() << " at " << sigma << ", row " << y;
      }
    }
  }
}

TEST(Diffusion, MatchesThePlainScheme) {
  for (const cv::Mat& bytes : {grainy_photo(), host::as_grey(grainy_photo()), noise(3, 50)}) {
    const cv::Mat picture = as_floats(bytes);
    const host::Diffusion exact{.rho = 1.5, .sigma = 1, .dt = 2};
    EXPECT_TRUE(alike(after(host::anisotropic_smooth, picture, exact),
                      plain_diffusion(picture, exact), {0.5, 8}));
    const host::Diffusion on_cells{.rho = 3, .sigma = 1, .dt = 2};
    // With the larger rho the directions come from cells of two pixels, so the result is only
    // close. If the plain scheme moves samples by 10 on average, the difference may be 0.7.
    EXPECT_LT(mean_difference(after(host::anisotropic_smooth, picture, on_cells),
                              plain_diffusion(picture, on_cells)),
              0.07 * mean_difference(picture, plain_diffusion(picture, on_cells)));
  }
}

TEST(Diffusion, IsStableKeepsTheMeanAndIgnoresTheScale) {
  const cv::Mat picture = as_floats(noise(61, 53));
  const cv::Mat untouched = picture.clone();
  const host::Diffusion long_time{.rho = 3, .sigma = 1, .dt = 100};
  const cv::Mat smoothed = after(host::anisotropic_smooth, picture, long_time);
  EXPECT_TRUE(alike(picture, untouched)) << "shared pixels were changed in place";
  // The range allows 100 levels beyond either end of the byte scale, which an unstable step of
  // this length would soon leave.
  EXPECT_TRUE(cv::checkRange(smoothed, true, nullptr, -100, 355));
  EXPECT_NEAR(cv::mean(smoothed)[0], cv::mean(picture)[0], 0.01);
  // Dividing by 256 is exact in floats, so a larger difference would come from a threshold or
  // constant tied to the brightness scale.
  EXPECT_TRUE(
      alike(after(host::anisotropic_smooth, picture / 256, long_time) * 256, smoothed, {0.1}));
}

TEST(Diffusion, MixesInTheToolOnlyWhenThereIsOne) {
  const cv::Mat picture = as_floats(grainy_photo());
  const host::Diffusion step{.rho = 3, .sigma = 1, .dt = 1};
  const cv::Mat diffused = after(host::anisotropic_smooth, picture, step);
  const auto mixed = [&](host::MorphologyMix mix) {
    return after(host::anisotropic_smooth_new, picture, step, mix);
  };
  const auto square = host::Element::square;
  // Without a tool the mix must be ignored even at full weight.
  EXPECT_TRUE(alike(mixed({1, std::nullopt, 2, 0}), diffused));
  EXPECT_TRUE(alike(mixed({1, square, 2, 1}), after(host::dilation, diffused, square, 2), {1e-3}));
  // A quarter of the weight goes to the tool: a diffused 80 whose erosion is 40 becomes 70. The
  // last setting chooses between dilation at 1 and erosion at 0.
  EXPECT_TRUE(alike(mixed({0.25, square, 2, 0}),
                    0.75 * diffused + 0.25 * after(host::erosion, diffused, square, 2), {1e-3}));
}

TEST(OrientationField, FollowsStripesAndFindsNoDirectionInAFlatArea) {
  for (const float angle : {-1.2F, -0.4F, 0.0F, 0.7F, 1.5F}) {
    cv::Mat1f stripes(64, 64);
    stripes.forEach([&](float& sample, const int* at) {
      // The phase does not change along (cos, sin) of the angle, so the stripes run in that
      // direction, one every 12.6 pixels or so.
      sample = 100 * std::sin(0.5F * (at[0] * std::cos(angle) - at[1] * std::sin(angle)));
    });
    const host::Orientation centre = host::OrientationField(stripes, 1, 3).at(32, 32);
    EXPECT_NEAR(centre.angle(), angle, 0.02);
    EXPECT_GT(centre.coherence, 0.99);
  }
  // The position lies outside the one-pixel picture, so this also checks reads beyond the border.
  // Where no direction prevails the tangent falls back to the x axis with no coherence.
  const host::Orientation none = host::OrientationField(flat(1, 1, 9), 1, 3).at(-5, 7);
  EXPECT_EQ(none.tangent, cv::Point2f(1, 0));
  EXPECT_EQ(none.coherence, 0);
}

TEST(OrientationField, ReadsARowBitForBitAsItReadsEachPixel) {
  // Grain, and a flat band where no direction prevails, on cells of one and of two pixels.
  cv::Mat picture = grainy_photo();
  picture.rowRange(40, 60).setTo(cv::Scalar::all(128));
  for (const double rho : {1.0, 3.0}) {
    const host::OrientationField field(picture, 1, rho);
    std::vector<float> tangents_x(picture.cols);
    std::vector<float> tangents_y(picture.cols);
    std::vector<float> strengths(picture.cols);
    for (int y = 0; y < picture.rows; ++y) {
      field.row(y, tangents_x.data(), tangents_y.data(), strengths.data());
      for (int x = 0; x < picture.cols; ++x) {
        const host::Orientation each = field.at(x, y);
        const std::array plain{each.tangent.x, each.tangent.y, each.strength};
        const std::array fast{tangents_x[x], tangents_y[x], strengths[x]};
        // Comparing bytes is stricter than comparing values: it also tells 0 from -0. Three floats
        // in an array have no padding that could differ.
        ASSERT_EQ(std::memcmp(plain.data(), fast.data(), sizeof(plain)), 0)
            << "at " << x << ", " << y << " with rho " << rho;
      }
    }
  }
}

TEST(DomainTransform, AgreesWithOpenCV) {
  const cv::Mat picture = grainy_photo();
  cv::Mat expected;
  for (const auto& [sigma_s, sigma_r] : {std::pair{60.0F, 0.4F}, {10.0F, 0.15F}}) {
    // The expected pictures come from OpenCV's own recursive filter, and expected is reused as the
    // output of the calls that follow.
    cv::edgePreservingFilter(picture, expected, cv::RECURS_FILTER, sigma_s, sigma_r);
    EXPECT_TRUE(alike(after(host::wash, picture, sigma_s, sigma_r), expected, {1}));
    cv::detailEnhance(picture, expected, sigma_s, sigma_r);
    EXPECT_TRUE(alike(after(host::details, picture, sigma_s, sigma_r), expected, {1, 2}));
    // OpenCV takes no gradient across the outermost pixels.
    const cv::Rect inside(1, 1, picture.cols - 2, picture.rows - 2);
    cv::stylization(picture, expected, sigma_s, sigma_r);
    EXPECT_TRUE(
        alike(after(host::stylize, picture, sigma_s, sigma_r)(inside), expected(inside), {1, 8}));
  }
  cv::Mat graphite;
  // One call produces both drawings: the grey one in graphite and the coloured one in expected.
  // The last field of Pencil chooses which of the two is compared.
  cv::pencilSketch(picture, graphite, expected, 60, 0.07F, 0.03F);
  EXPECT_TRUE(alike(after(host::pencilsketch, picture, host::Pencil{60, 0.07, 0.03, true}),
                    host::as_colour(graphite), {1, 16}));
  EXPECT_TRUE(alike(after(host::pencilsketch, picture, host::Pencil{60, 0.07, 0.03, false}),
                    expected, {2, 16}));
}

TEST(DomainTransform, KeepsAFlatPictureOfAnyShapeAtAnySettings) {
  for (const cv::Mat& picture : {flat(1, 1, {9, 99, 255}), flat(1, 40, 77, CV_8UC1),
                                 flat(40, 2, {255, 255, 255, 30}, CV_8UC4)}) {
    for (const auto primitive : {host::wash, host::details, host::stylize}) {
      // A flat picture has no gradient, so neither setting may change it. Each value serves first
      // as the spatial and then as the range sigma, with 0 and 1e9 to expose a division by zero or
      // an overflow.
      for (const double sigma : {0.0, 1e-9, 20.0, 1e9}) {
        EXPECT_TRUE(alike(after(primitive, picture, sigma, 0.2), picture, {2})) << sigma;
        EXPECT_TRUE(alike(after(primitive, picture, 20, sigma), picture, {2})) << sigma;
      }
    }
  }
}

TEST(GradientNorm, IsTheLargestSobelMagnitudeOfTheBlurredPicture) {
  const cv::Mat picture = grainy_photo();
  for (const double blur : {3.0, 16.0}) {
    std::vector<cv::Mat> planes;
    // The setting is twice the sigma: 3 means 1.5 and 16 means 8.
    cv::split(plain_gaussian(as_floats(picture), blur / 2), planes);
    cv::Mat largest = cv::Mat1f(picture.size(), 0);
    for (const cv::Mat& plane : planes) {
      cv::Mat dx, dy;
      cv::Sobel(plane, dx, CV_32F, 1, 0, 3, 1.5, 0, cv::BORDER_REFLECT);
      cv::Sobel(plane, dy, CV_32F, 0, 1, 3, 1.5, 0, cv::BORDER_REFLECT);
      cv::magnitude(dx, dy, dx);
      // Each pixel takes its strongest channel, not the sum, so an edge that shows in one colour
      // counts in full.
      largest = cv::max(largest, dx);
    }
    EXPECT_TRUE(
        alike(after(host::gradient_norm, picture, blur, 1.5), host::as_bytes(largest), {2, 5}));
  }
}

TEST(RadialBlur, IsTheMeanOfZoomedCopies) {
  const cv::Mat picture = plain_gaussian(as_floats(photo(101, 80)), 2);
  // Pixel centres lie at whole coordinates, hence the half subtracted: 40 percent of 101 columns
  // is x = 39.9. The primitive takes the same point as 0.8 and 1.2, where 1 is the middle.
  const cv::Point2f centre(101 * 0.4F - 0.5F, 80 * 0.6F - 0.5F);
  for (const int copies : {3, 64}) {
    cv::Mat mean = cv::Mat::zeros(picture.size(), picture.type());
    for (int k = 0; k < copies; ++k) {
      // The zooms are spaced evenly in their logarithm and symmetric about 1: three copies give
      // about 0.936, 1 and 1.069.
      const double zoom = std::exp(0.1 * (2.0 * k + 1 - copies) / copies);
      cv::Mat zoomed;
      cv::warpAffine(picture, zoomed, cv::getRotationMatrix2D(centre, 0, zoom), picture.size(),
                     cv::INTER_LINEAR, cv::BORDER_REPLICATE);
      mean += zoomed / copies;
    }
    EXPECT_TRUE(
        alike(after(host::radial_blur, picture, host::RadialBlur{0.2, 1.0 * copies, 0.8, 1.2}),
              mean, {2, 5}));
  }
}

TEST(Xdog, FollowsItsFormula) {
  const cv::Mat grey = host::with_depth(host::as_grey(grainy_photo()), CV_32F, 1.0 / 255);
  // This equals the fine blur plus 20 times its difference from the coarse one. The weights 21 and
  // -20 add up to 1, so a flat area keeps its level.
  cv::Mat1f expected = 21 * plain_gaussian(grey, 1) - 20 * plain_gaussian(grey, 1.6);
  // The threshold of 102 becomes 0.4 on this scale. Levels above it turn white, and those below
  // fall off smoothly: 0.3 gives 1 + tanh(-0.8), about 0.34.
  for (float& level : expected) level = 1 + std::min(0.0F, std::tanh(8 * (level - 0.4F)));
  EXPECT_TRUE(alike(after(host::xDoG, grey, host::Xdog{1, 1.6, 102, 20, 8, 0}), expected, {0.02}));
}

}  // namespace
}  // namespace quorle::testing
