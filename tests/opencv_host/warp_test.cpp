/*
 * Tests the geometric operations: perspective drawing, turning, polar mapping and fading towards
 * the edges. The helpers warped and turned wrap a host call in applied and return the picture, so
 * a test states only its geometry and expectation. Quads list their corners as top left, top
 * right, bottom left, bottom right, in outline coordinates where pixel 0 spans 0 to 1. References
 * come from OpenCV, from areas and widths worked by hand, or from the same operation in floats.
 */
#include "host/warp.h"

#include <opencv2/imgproc.hpp>

#include "support/harness.h"

namespace quorle::testing {
namespace {

cv::Mat warped(const cv::Mat& source, const cv::Mat& canvas, Quad to,
               host::Surround surround = {}) {
  // The destination already holds the canvas when the lambda runs; perspective is given no other
  // background, and tests rely on the canvas showing around the quad.
  return applied(canvas, [&](Image, Image destination) {
    const Image image = image_of(source);
    host::perspective(image, destination, quad_of(host::size_of(image)), to, surround);
  });
}

TEST(Perspective, AnUprightQuadIsAnExactCopyInEveryForm) {
  for (const int type : {CV_8UC1, CV_8UC3, CV_8UC4, CV_32FC1, CV_32FC3, CV_32FC4}) {
    // With no level at 0, a four-channel source has no fully transparent pixel, so the test
    // demands nothing of the colour of one.
    const cv::Mat source = cv::max(noise(31, 17, type), 1);
    const cv::Mat canvas = noise(50, 40, type, 2);
    cv::Mat expected = canvas.clone();
    // The quad's far corner is (5 + 31, 7 + 17) = (36, 24): corners lie on the outline, not on the
    // centres of the last pixels.
    source.copyTo(expected(cv::Rect(5, 7, 31, 17)));
    EXPECT_TRUE(
        alike(warped(source, canvas, {{5, 7}, {36, 7}, {5, 24}, {36, 24}}), expected, {0.1}));
  }
}

TEST(Perspective, AgreesWithAPlainWarp) {
  const cv::Mat source = photo(120, 90);
  const std::vector<cv::Point2f> from{{0, 0}, {120, 0}, {0, 90}, {120, 90}};
  const std::vector<cv::Point2f> to{{-20, -8}, {112, -20}, {-6, 85}, {130, 100}};
  // OpenCV puts a pixel's centre at whole coordinates, quads put it at 0.5. The map is therefore
  // wrapped in a shift by half a pixel and its inverse; without that the two would disagree by a
  // fraction of a pixel.
  const cv::Matx33d to_centres(1, 0, -0.5, 0, 1, -0.5, 0, 0, 1);
  const cv::Matx33d map = cv::getPerspectiveTransform(from, to);
  cv::Mat expected;
  cv::warpPerspective(source, expected, to_centres * map * to_centres.inv(), {100, 80});
  // The quad reaches past the 100 by 80 canvas on all four sides, so this compares sampling and no
  // edges.
  const Quad quad{{-20, -8}, {112, -20}, {-6, 85}, {130, 100}};
  EXPECT_TRUE(alike(warped(source, flat(100, 80, 0), quad), expected, {2, 6}));
}

TEST(Perspective, EdgesAreSmoothAndBleedClosesTheJoinOfTwoQuads) {
  const cv::Mat sheet = flat(40, 40, 255, CV_8UC1);
  const cv::Mat ground = flat(64, 64, 0, CV_8UC1);
  const Quad left{{0, 0}, {20, 0}, {0, 64}, {41, 64}};
  const Quad right{{20, 0}, {64, 0}, {41, 64}, {64, 64}};
  const cv::Mat one = warped(sheet, ground, left);
  for (int y = 0; y < 64; ++y) {
    // The slanting edge runs from x = 20 to x = 41 over 64 rows. Coverage summed along row 0 is
    // thus 20 + 21 * 0.5 / 64 = 20.16 pixels.
    EXPECT_NEAR(cv::sum(one.row(y))[0] / 255, 20 + 21 * (y + 0.5) / 64, 0.08);
  }
  // Without bleed, a pixel halved by the shared edge would take half of the white twice: 0.5 + 0.5
  // * 0.5 = 0.75, a visible dark line.
  const cv::Mat both =
      warped(sheet, warped(sheet, ground, left, {.bleed = 1}), right, {.bleed = 1});
  EXPECT_TRUE(alike(both, flat(64, 64, 255, CV_8UC1)));
}

TEST(Perspective, FineStripesTurnGreyOnASmallOrDistantQuad) {
  // Columns alternate between 0 and 255 over 400 by 400 pixels, so their mean, 127.5, matches the
  // ground of 128.
  const cv::Mat stripes = cv::repeat(cv::Mat_<uchar>({1, 2}, {0, 255}), 400, 200);
  const cv::Mat ground = flat(100, 100, 128, CV_8UC1);
  // The small quad squeezes about ten columns into a pixel, the distant one two to three across
  // the visible rows. Sampling single points would give moiré instead of grey.
  for (const Quad& quad : {Quad{{3, 5}, {40, 9}, {6, 44}, {47, 50}},
                           Quad{{-10, 0}, {110, 0}, {-150, 400}, {250, 400}}}) {
    EXPECT_TRUE(alike(warped(stripes, ground, quad), ground, {40, 48}));
  }
}

TEST(Perspective, DrawsBeyondTheSourceQuadButNothingFromBehindTheHorizon) {
  // The floor widens downwards and reaches infinity at row 20 of the source's 100.
  const cv::Mat result = applied(flat(100, 100, 0), [](Image, Image canvas) {
    host::perspective(image_of(flat(10, 100, {255, 255, 255})), canvas, quad_of({10, 10}),
                      {{45, 50}, {55, 50}, {40, 60}, {60, 60}}, {.colour = Colour{.red = 9}});
  });
  // Canvas row y shows source row 20 - 200 / (y - 40), so the horizon is at 40. Row 45 asks for
  // -20, outside the source. Row 30 would give 40, a white row seen from behind, and must show the
  // surround's colour instead.
  EXPECT_TRUE(alike(result.rowRange(0, 50), flat(100, 50, {0, 0, 9})));
  // Row 99 reads source row 16 or so: past the quad's 10, yet inside the picture, so it is drawn.
  EXPECT_EQ(result.at<cv::Vec3b>(99, 50), cv::Vec3b(255, 255, 255));
}

TEST(Perspective, AQuadWithoutAreaIsAnError) {
  // The first quad is a single point, the second has its corners on one line.
  for (const Quad& quad : {Quad{}, Quad{{0, 0}, {5, 5}, {7, 7}, {9, 9}}}) {
    EXPECT_TRUE(fails_naming("no area", [&] { warped(photo(), photo(), quad); }));
  }
}

cv::Mat turned(const cv::Mat& source, double angle, host::Extent extent,
               std::optional<Colour> ground = {}) {
  // Without a ground the result has four channels and is transparent around the picture.
  return applied(source, [&](Image from, Image to) {
    host::rotate_in_place(from, to, angle, extent, ground);
  });
}

TEST(Turn, ARightAngleMovesPixelsAnticlockwise) {
  const cv::Mat source = noise(31, 18);
  cv::Mat expected;
  cv::rotate(source, expected, cv::ROTATE_90_COUNTERCLOCKWISE);
  // -630 is 90 less two full turns, so the angle must be reduced before a right angle is
  // recognised as an exact move of pixels.
  EXPECT_TRUE(alike(turned(source, -630, host::Extent::outline, black), expected));
}

TEST(Turn, ATransparentGroundLeavesNoDarkFringe) {
  const cv::Mat result = turned(flat(40, 30, {250, 250, 250}), 30, host::Extent::outline);
  // 40 * cos 30 + 30 * sin 30 = 49.6 and 40 * sin 30 + 30 * cos 30 = 46.0, rounded up to whole
  // pixels.
  EXPECT_EQ(result.size(), cv::Size(50, 46));
  // Alpha adds up to the area of the picture, so partly covered edge pixels carry their true
  // share.
  EXPECT_NEAR(cv::sum(result)[3] / 255, 40 * 30, 2);
  for (const cv::Vec4b& pixel : cv::Mat_<cv::Vec4b>(result)) {
    // Edge pixels keep the full 250; only alpha may fall there.
    ASSERT_TRUE(pixel[3] == 0 || pixel[0] == 250);
  }
}

TEST(Turn, BytesAgreeWithFloats) {
  // Besides an ordinary size, these are pictures too small to have an interior.
  for (const cv::Size size : {cv::Size(201, 143), cv::Size(2, 2), cv::Size(70, 1)}) {
    const cv::Mat source = noise(size.width, size.height);
    cv::Mat floats;
    source.convertTo(floats, CV_32F);
    for (const double angle : {-25.0, 0.3, 137.0, 180.0}) {
      cv::Mat expected;
      turned(floats, angle, host::Extent::outline, white).convertTo(expected, CV_8U);
      EXPECT_TRUE(alike(turned(source, angle, host::Extent::outline, white), expected, {1}));
    }
  }
}

TEST(Polar, ThereAndBackGivesThePictureWithoutASeam) {
  for (const int side : {120, 121}) {
    cv::Mat picture;
    // Five by five levels enlarged smoothly: fine detail would not survive being resampled twice.
    // The even and the odd side put the centre between pixels and on one.
    cv::resize(noise(5, 5), picture, {side, side}, 0, 0, cv::INTER_CUBIC);
    const cv::Mat result = applied(picture, [](Image source, Image destination) {
      const Image map = host::clone_image(source);
      host::linear_polar(source, map, host::Polar::forward);
      host::linear_polar(map, destination, host::Polar::inverse);
    });
    EXPECT_TRUE(alike(result, picture, {3, 6}));
  }
}

TEST(MaskSquare, MoreFadeLeavesLessAndTheCentreStays) {
  // Above the greatest possible mean of 255, so that the first fade passes even if it removes
  // nothing.
  double before = 256;
  for (const double fade : {0.0, 0.5, 5.0, 50.0, 100.0}) {
    const cv::Mat faded = applied(flat(41, 31, {9, 9, 9}),
                                  [&](Image from, Image to) { host::mask_square(from, to, fade); });
    EXPECT_EQ(faded.at<cv::Vec4b>(15, 20), cv::Vec4b(9, 9, 9, 255));
    EXPECT_LT(cv::mean(faded)[3], before - 0.5);
    before = cv::mean(faded)[3];
  }
}

}  // namespace
}  // namespace quorle::testing
