// The sketch window, stamp and layered scenes, and the filters that are kept with the scenes.
#include <opencv2/imgproc.hpp>

#include "support/harness.h"

namespace quorle::testing {
namespace {

const cv::Scalar all_white = cv::Scalar::all(255);

cv::Mat small_scene(const std::string& scene, const cv::Mat& source, Parameters parameters = {},
                    const Assets& assets = {}) {
  // This replaces any resolution the caller set, since the pixel positions and boxes in these
  // tests hold only for the 350 pixel high canvas.
  parameters["output_resolution"] = "smallest";
  return render(scene, source, parameters, assets);
}

// A template of one grey, with a mask that lets the photo through everywhere.
Assets plain_set(int width, double level) {
  // Zero is the open value of a mask and 255 the closed one, so the black picture hides none of
  // the photo.
  return {{"backgroundImg", flat(width, 350, cv::Scalar::all(level))},
          {"backgroundImgMask", flat(width, 350, {})}};
}

// The box around everything that differs from the top right pixel, in "hd" pixels of 350 / 1920.
::testing::AssertionResult covers(const cv::Mat& picture, cv::Rect2d hd) {
  // The top right pixel stands for the untouched template, so the photo must not reach it. A
  // difference up to 8 is ignored. If nothing differs, the box is empty at the origin and matches
  // none of the boxes used here.
  cv::Mat changed;
  cv::absdiff(picture, cv::Scalar(picture.at<cv::Vec3b>(0, picture.cols - 1)), changed);
  cv::cvtColor(changed, changed, cv::COLOR_BGR2GRAY);
  const cv::Rect box = cv::boundingRect(changed > 8);
  const double factor = 350.0 / 1920;
  // Both corners must lie within 2 pixels of the scaled ones. For "sketch_page", (1032, 636)
  // scales to about (188, 116) and the far corner (1830, 1629) to about (334, 297).
  if (cv::norm(cv::Point2d(box.tl()) - hd.tl() * factor) < 2 &&
      cv::norm(cv::Point2d(box.br()) - hd.br() * factor) < 2) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "it covers " << box;
}

TEST(SketchWindows, TheSketchFillsItsQuadAndOnlyAColourTintsTheTemplate) {
  const struct {
    std::string scene;
    int width;
    cv::Rect2d box;
  } cases[] = {{"sketch_page", 350, {1032, 636, 798, 993}},
               {"sketch_phone", 350, {683, 300, 497, 782}},
               {"sketch_computer", 400, {617, 473, 968, 584}}};
  for (const auto& [scene, width, box] : cases) {
    const cv::Mat plain = small_scene(scene, photo(), {}, plain_set(width, 100));
    EXPECT_TRUE(covers(plain, box)) << scene;
    EXPECT_EQ(plain.at<cv::Vec3b>(0, 0), cv::Vec3b(100, 100, 100));
    // The corner pixel lies outside the quad, so it shows the template alone. Giving only red
    // takes the grey of 100 to 200 in red and to 0 in blue and green; without a tint it stays 100.
    const cv::Mat tinted = small_scene(scene, photo(), {{"r0", 255.0}}, plain_set(width, 100));
    EXPECT_EQ(tinted.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 200));
  }
}

// The dark photo is twice as wide as high, and so are both boxes. Their centres fall on (960,
// 960), the middle of a 1920 square: 310 + 1300 / 2 and 635 + 650 / 2 for the wax stamp. The white
// template makes the photo's edges stand out.
TEST(Stamps, TheShorterSideIsFittedAndCentred) {
  const Parameters centred{{"zoom", 0.5}, {"centerv", 0.0}};
  Assets set = plain_set(350, 255);
  // One set serves both scenes, so the second mask is given as well; it shares its pixels with the
  // first.
  set["backgroundImgMask2"] = set["backgroundImgMask"];
  const cv::Mat dark = flat(200, 100, cv::Scalar::all(40));
  EXPECT_TRUE(covers(small_scene("wax_stamp_3", dark, centred, set), {310, 635, 1300, 650}));
  EXPECT_TRUE(covers(small_scene("coin", dark, centred, set), {260, 610, 1400, 700}));
}

TEST(Stamps, TheNewspaperPrintsTheWholeQuadOrOnlyTheSubject) {
  const cv::Mat dark = flat(140, 130, cv::Scalar::all(20));
  Assets set = plain_set(385, 255);
  const cv::Mat whole = small_scene("newspaper", dark, {}, set);
  EXPECT_TRUE(covers(whole, {93, 110, 1895, 1786}));
  set["userPhotoMask"] = photo_mask(140, 130);
  const cv::Mat subject = small_scene("newspaper", dark, {{"userPhotoHasMask", 1.0}}, set);
  // Printing only the subject leaves more of the white paper bare, so the mean of the blue channel
  // must rise by more than 5 levels.
  EXPECT_GT(cv::mean(subject)[0], cv::mean(whole)[0] + 5);
}

TEST(Stamps, TheReflectionWidensToTheBottomEdgeAndMayVanish) {
  Assets set = plain_set(448, 200);
  set["userPhotoMask"] = flat(100, 50, all_white, CV_8UC1);
  const cv::Mat dark = flat(100, 50, {});
  const cv::Mat result = small_scene("water_splash_2", dark, {{"zoom", 1.0}}, set);
  // The upright photo ends at 600 + 596 = 1196, which is row 218 on the small canvas. Cutting the
  // picture there measures the photo without its reflection.
  EXPECT_TRUE(covers(result.rowRange(0, 218), {628, 600, 1200, 596}));
  // Over the full height the box reaches 600 + 1320 = 1920, the bottom edge, and has widened from
  // 1200 to 2446 around the same centre.
  EXPECT_TRUE(covers(result, {6, 600, 2446, 1320}));
  for (const std::string shift : {"centerh", "centerv"}) {
    for (const double fifths : {-99.0, 7.0, 99.0}) {
      // Only the absence of an error is asked for, as a large shift may leave nothing to draw.
      EXPECT_NO_THROW(small_scene("water_splash_2", dark, {{shift, fifths}}, set));
    }
  }
}

// A white photo takes on each tint unchanged. Pixels are blue, green, red and are addressed by
// row, then column, so along row 110 the prints appear in the order 2 (red), 1 (green), 0 (blue),
// and then the one without a tint.
TEST(LayeredScenes, EachPrintHasItsTintAndTheLastNone) {
  Parameters tints;
  for (const char* name : {"g0", "r0", "b1", "r1", "b2", "g2"}) tints[name] = 0.0;
  for (const char* name : {"b0", "g1", "r2"}) tints[name] = 255.0;
  const cv::Mat_<cv::Vec3b> result = small_scene("split_details", flat(90, 90, all_white), tints);
  EXPECT_EQ(result(110, 50), cv::Vec3b(0, 0, 255));
  EXPECT_EQ(result(110, 95), cv::Vec3b(0, 255, 0));
  EXPECT_EQ(result(110, 145), cv::Vec3b(255, 0, 0));
  EXPECT_EQ(result(110, 220), cv::Vec3b(255, 255, 255));
}

TEST(LayeredScenes, APieceShowsWhatEarlierPiecesLeftWhereItsMaskOpens) {
  Assets set = plain_set(350, 128);
  // Only mask 2 is open, so the changed area is the extent of that one piece. With another mask
  // open, the box could span two pieces.
  for (const char number : std::string("1234567")) {
    set[std::string("backgroundImgMask") + number] =
        flat(350, 350, cv::Scalar::all(number == '2' ? 0 : 255));
  }
  const cv::Mat result = small_scene("pieces", flat(90, 90, all_white), {{"iter", 0.0}}, set);
  EXPECT_TRUE(covers(result, {169, 143, 1531, 667}));
}

TEST(PhotoFilters, TintMakesOneGreyPassAndLeavesTheColourPhotoAroundASubject) {
  // Multiplying by white at contrast 1 changes nothing, which leaves the conversion to grey as the
  // only visible effect. Three frames are asked for, yet one picture must be stored.
  Parameters neutral{{"contrast", 1.0}, {"mode", "Multiply"}, {"r0", 255.0},
                     {"g0", 255.0},     {"b0", 255.0},        {"frames", 3.0}};
  cv::Mat greys;
  cv::cvtColor(photo(), greys, cv::COLOR_BGR2GRAY);
  // The greys go back to three channels because `alike` refuses pictures of different types.
  cv::cvtColor(greys, greys, cv::COLOR_GRAY2BGR);
  const std::vector<cv::Mat> stored = stored_by(job_for("tint", photo(), neutral));
  ASSERT_EQ(stored.size(), 1U);
  EXPECT_TRUE(alike(stored[0], greys));

  // An all-zero mask means that there is no subject, so each effect must hand back the photo
  // exactly.
  const Assets no_subject{{"userPhotoMask", flat(160, 120, {}, CV_8UC1)}};
  for (const char* effect : {"tint", "gradient_paint", "mosaic"}) {
    EXPECT_TRUE(alike(render(effect, photo(), {{"userPhotoHasMask", 1.0}}, no_subject), photo()));
  }
}

TEST(PhotoFilters, TheGradientRunsAlongTheWidth) {
  const cv::Mat_<cv::Vec3b> result =
      render("gradient_paint", flat(300, 40, cv::Scalar::all(220)), {{"b0", 0.0}, {"b1", 200.0}});
  // The two samples are opposite corners, bottom left and top right. A gradient that ran down the
  // height or from right to left would fail at both.
  EXPECT_EQ(result(39, 0)[0], 0);
  EXPECT_EQ(result(0, 299)[0], 200);
}

}  // namespace
}  // namespace quorle::testing
