// What all scenes share: the arithmetic of placing and of windows, the cut-out, and the failures.
#include "fx.h"
#include "scenes/window.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

using namespace scenes;

// The photo is scaled so that one side matches the same side of the box times the zoom. A 400 x
// 800 photo in a 300 box goes by its width (400 to 300, giving 300 x 600) or by its height (800 to
// 300, giving 150 x 300). With zoom 2, an 800 x 400 photo fits its height to 200 * 2 or its width
// to 300 * 2.
TEST(Placement, OneSideIsFittedAndASquarePhotoGoesByItsHeight) {
  EXPECT_EQ(setup_resize({300, 300}, 1, {400, 800}, Fit::shorter_side), (Size{300, 600}));
  EXPECT_EQ(setup_resize({300, 300}, 1, {400, 800}, Fit::longer_side), (Size{150, 300}));
  EXPECT_EQ(setup_resize({300, 200}, 2, {800, 400}, Fit::shorter_side), (Size{800, 400}));
  EXPECT_EQ(setup_resize({300, 200}, 2, {800, 400}, Fit::longer_side), (Size{600, 300}));
  // A square photo has no shorter side, so both fits must agree: 500 becomes 600, the box's
  // height, and not 900, its width.
  for (const Fit fit : {Fit::shorter_side, Fit::longer_side}) {
    EXPECT_EQ(setup_resize({900, 600}, 1, {500, 500}, fit), (Size{600, 600}));
  }
}

// Each case pairs a shift with the canvas point and the part of the photo to copy there. One unit
// of shift is a fifth of the photo's width, here 90. Shift 2 moves the left edge from 125 to 305
// and leaves 395 columns; shift -2 moves it to -55, so the copy starts at photo column 55. Shifts
// of 7 and -7 would miss the canvas altogether, and are held so that one column remains.
TEST(Placement, ThePhotoIsClippedAndNeverLeavesTheCanvas) {
  // The photo spans the canvas from top to bottom, and so is copied a row short.
  const std::pair<double, Placement> cases[] = {
      {0, {{125, 0}, {0, 100, 450, 699}}}, {2, {{305, 0}, {0, 100, 395, 699}}},
      {-2, {{0, 0}, {55, 100, 395, 699}}}, {7, {{699, 0}, {0, 100, 1, 699}}},
      {-7, {{0, 0}, {449, 100, 1, 699}}},
  };
  for (const auto& [shift, placement] : cases) {
    EXPECT_EQ(setup_location({450, 900}, {700, 700}, {shift, 0}, {125, -100}), placement) << shift;
  }
}

// The window is centred, divided by the zoom, then shifted and clamped. In the third case a unit
// is a fifth of the photo's side: y goes from 110 to 110 - 0.5 * 140 = 40, while x would reach 150
// + 180 = 330 and stops at 900 - 600 = 300.
TEST(Window, IsZoomedShiftedAndKeptInsideThePhoto) {
  EXPECT_EQ(window_in({900, 700}, {600, 480}, {}, 1), (Rect{150, 110, 600, 480}));
  EXPECT_EQ(window_in({900, 700}, {600, 480}, {}, 2), (Rect{300, 230, 300, 240}));
  EXPECT_EQ(window_in({900, 700}, {600, 480}, {1, -0.5}, 1), (Rect{300, 40, 600, 480}));
  // A window larger than the photo comes out at half its size, 300 x 240, and not at the 375 x 300
  // that would just fit.
  EXPECT_EQ(window_in({400, 300}, {600, 480}, {}, 1), (Rect{50, 30, 300, 240}));
  EXPECT_EQ(window_in({400, 600}, {500, 800}, {-9, 0}, 1), (Rect{0, 100, 250, 400}));
}

// Widening by 1 multiplies near coordinates by 0.99 and far ones by 1.01, so 100 becomes 99 and
// 500 becomes 505. For "md" the corners shrink by 8/15, so x = 150 becomes 80, and the shift of 1
// then adds 160 to make 240.
TEST(Window, QuadsWidenFromTheOriginAndScaleWithTheClass) {
  const auto expect_near = [](const Quad& quad, const Quad& wanted) {
    for (const auto corner :
         {&Quad::top_left, &Quad::top_right, &Quad::bottom_left, &Quad::bottom_right}) {
      EXPECT_NEAR((quad.*corner).x, (wanted.*corner).x, 1e-9);
      EXPECT_NEAR((quad.*corner).y, (wanted.*corner).y, 1e-9);
    }
  };
  expect_near(quad_in(Resolution::hd, {{100, 200}, {500, 200}, {100, 600}, {500, 600}}, 1, {}),
              {{99, 198}, {505, 198}, {99, 606}, {505, 606}});
  expect_near(quad_in(Resolution::md, {{150, 300}, {600, 300}, {150, 750}, {600, 750}}, 0, {1, 0}),
              {{240, 160}, {480, 160}, {240, 400}, {480, 400}});
}

TEST(CutOut, CropsPhotoAndMaskToTheSubjectAndItsMargin) {
  const cv::Mat source = noise(60, 50);
  cv::Mat mask = flat(60, 50, {}, CV_8UC1);
  // The subject is 90 rather than 255, which shows that the returned mask is made binary: it is
  // compared with `mask > 0`.
  mask(cv::Rect(20, 10, 38, 15)) = 90;
  // Five pixels of margin turn the corner (20, 10) into (15, 5). On the right, 58 + 5 would pass
  // the photo's 60 columns, so the "linux" box ends at the edge; the "osx" box is expected to be
  // 40 wide.
  const std::pair<std::string, cv::Rect> cases[] = {{"linux", {15, 5, 45, 25}},
                                                    {"osx", {15, 5, 40, 25}}};
  for (const auto& [platform, box] : cases) {
    const Workbench bench({{"platform", platform}}, {{"userPhotoMask", mask}});
    const Stage stage(1);
    // Supplying a mask is not enough to get one back; `always` is what asks for it here.
    EXPECT_FALSE(cut_out(image_of(source), stage).mask);
    const Subject subject = cut_out(image_of(source), stage, {.always = true});
    EXPECT_TRUE(alike(pixels_of(subject.photo), source(box))) << platform;
    EXPECT_TRUE(alike(pixels_of(subject.mask.value()), mask(box) > 0)) << platform;
  }
}

TEST(Scenes, BadInputIsNamed) {
  const auto running = [](const char* scene, Parameters parameters, Assets assets = {}) {
    parameters["output_resolution"] = "HD";  // not "hd", so the smallest
    // The work is returned rather than done, so that the error arises inside `fails_naming`.
    // Capturing by copy keeps the parameters and assets alive until then.
    return [=] { render(scene, photo(), parameters, assets); };
  };
  const cv::Mat wrong = noise(30, 20);
  EXPECT_TRUE(fails_naming("\"backgroundImg\" is 30 x 20 but must be 374 x 350",
                           running("stencilwall_1", {}, {{"backgroundImg", wrong}})));
  const std::pair<const char*, std::string> assets[] = {{"crystal_ball_1", "backgroundImgMask"},
                                                        {"lens", "backgroundImgMask2"},
                                                        {"wall_intervention", "backgroundImgMask5"},
                                                        {"ice_cube", "iceCubeMask"},
                                                        {"sunglasses_2", "maskOnlyLens"},
                                                        {"card", "userPhotoMask"}};
  for (const auto& [scene, asset] : assets) {
    // The opening quote is left out of the wanted text, as the name is followed directly by the
    // closing one.
    EXPECT_TRUE(fails_naming(asset + "\" is 30 x 20", running(scene, {}, {{asset, wrong}})));
  }
  for (const char* scene : {"suit_up", "dices", "tvs", "two_pieces", "sunglasses_2"}) {
    EXPECT_TRUE(fails_naming("\"zoom\"", running(scene, {{"zoom", 0.0}}))) << scene;
  }
  // Not every scene refuses a zero zoom, so this one must run through.
  EXPECT_NO_THROW(running("floating_underwater", {{"zoom", 0.0}})());
  EXPECT_TRUE(fails_naming("userPhotoMask", running("road_sign_2", {}, {{"userPhotoMask", {}}})));
}

// With nothing to cut out and the photo pushed off the canvas, on two frames.
TEST(Scenes, EveryOneKeepsAVideosFrameSizeWhateverIsLeftOfThePhoto) {
  for (const Entry* entry : fx().callable()) {
    if (entry->template_sizes == nullptr) continue;
    SCOPED_TRACE(entry->name);
    cli::Job job = job_for(std::string(entry->name), photo(64, 48),
                           {{"output_resolution", "smallest"},
                            {"userPhotoHasMask", 1.0},
                            {"centerh", 40.0},
                            {"centerv", -40.0}},
                           {{"userPhotoMask", flat(64, 48, {}, CV_8UC1)}});
    // The same photo twice must give the same picture twice, unless the first pass changed
    // something that the second one reads.
    job.photos.push_back(job.photos.front());
    const std::vector<cv::Mat> frames = stored_by(job);
    // This has to be an ASSERT, because the lines below index both frames.
    ASSERT_EQ(frames.size(), 2U);
    EXPECT_EQ(frames[0].size(), cv::Size(64, 48));
    EXPECT_TRUE(alike(frames[1], frames[0])) << "the first pass left something behind";
  }
}

}  // namespace
}  // namespace quorle::testing
