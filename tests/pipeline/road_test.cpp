// The effects around the network, from preparing a photo to framing the result.
#include <opencv2/imgproc.hpp>

#include "host/error.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/core/forms.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

// Post-processing whose every step is off or neutral, but for `parameters`.
Parameters neutral(const Parameters& parameters = {}) {
  // Tests that compare exactly depend on these values leaving the picture alone; a contrast_val of
  // 0.9 counts as neutral.
  return with({{"bilateral_intensity", 0.0},
               {"smooth", 0.0},
               {"post_smooth", 0.0},
               {"deblur_thick", 0.0},
               {"contrast_val", 0.9}},
              parameters);
}

cv::Mat finished(const cv::Mat& output, const Parameters& parameters, const Assets& assets = {}) {
  return render("quorle_post_proc", output, neutral(parameters), assets);
}

cv::Mat level(int width, int height, double value) {
  return flat(width, height, cv::Scalar::all(value));
}

// ptr takes the row first, hence y before x. Only the first channel is read, which is enough for
// the grey pictures of level.
int level_at(const cv::Mat& picture, int x, int y) { return *picture.ptr(y, x); }

Assets tiles_of(const cv::Mat& picture, int side, double overlap) {
  Assets tiles;
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      // The names are those under which join looks for its tiles. Each tile is rendered by its own
      // call of split, which returns one piece at a time.
      tiles[concat("userPhotoSrc", i, '_', j)] = render(
          "split", picture,
          {{"split_grid", 1.0 * side}, {"split_overlap", overlap}, {"i", 1.0 * i}, {"j", 1.0 * j}});
    }
  }
  return tiles;
}

// Solid pieces whose side borders measure 53 and whose top and bottom measure 43.
Assets frame_pieces() {
  Assets pieces;
  // Corners, top and bottom, and sides have different levels, so a pixel of the result tells which
  // kind of piece covers it.
  for (const char* name : {"tl", "tr", "bl", "br"}) pieces[name] = level(53, 43, 250);
  for (const char* name : {"tm", "bm"}) pieces[name] = level(100, 43, 200);
  for (const char* name : {"ml", "mr"}) pieces[name] = level(53, 100, 150);
  return pieces;
}

TEST(Pipeline, TheWholeRoad) {
  const cv::Mat original = photo(210, 150);
  const cv::Mat prepared = render("quorle_pre_proc", original);
  Assets tiles = tiles_of(prepared, 3, 12);
  // Washing tile by tile and joining must come close to washing the whole picture at once; a
  // difference here points to seams or misplaced tiles.
  for (auto& [name, tile] : tiles) tile = render("wash", tile);
  const cv::Mat joined =
      render("join", original, {{"split_grid", 3.0}, {"split_overlap", 12.0}}, tiles);
  EXPECT_LT(mean_difference(joined, render("wash", prepared)), 5);

  // Doubling gives 420 by 300, and half of the result is then blended with the smaller original,
  // which has to be enlarged for it.
  const cv::Mat done =
      render("quorle_post_proc", render("dcci", joined),
             {{"dcci_val", 1.0}, {"alpha_blend_val", 0.5}}, {{"userOrigPhotoSrc", original}});
  ASSERT_EQ(done.size(), cv::Size(420, 300));
  EXPECT_LT(mean_difference(host::resized(done, original.size()), (original / 2 + joined / 2)), 10);

  const cv::Mat framed = render("quorle_frame", done);
  // A seventh of 420 is 60, added on both sides: 420 + 120 and 300 + 120.
  ASSERT_EQ(framed.size(), cv::Size(540, 420));
  const cv::Mat marked = render("quorle_post_watermark", framed);
  // The photo begins at (60, 60), so (75, 75) in the frame is (15, 15) in the photo. The margin of
  // 15 avoids the strip that the frame overlaps.
  EXPECT_TRUE(alike(marked({75, 75, 390, 270}), done({15, 15, 390, 270})));
  // The mark ends 9 pixels from the right and bottom edges: 447 + 84 = 531 of 540 and 385 + 26 =
  // 411 of 420.
  EXPECT_GT(mean_difference(marked({447, 385, 84, 26}), framed({447, 385, 84, 26})), 10);
}

TEST(Preparation, BrushesMasksAndSquares) {
  const cv::Mat picture = photo();
  const Parameters plain{{"pre_bilateral_intensity", 0.0}};
  const cv::Mat equalised = render("quorle_pre_proc", picture, plain);
  // A quarter of the overlay's 200 adds 50 to three quarters of the prepared picture. The overlay
  // is 9 by 9 and must be stretched to fit.
  EXPECT_TRUE(alike(render("quorle_pre_proc", picture, with(plain, {{"brush_alpha", 0.25}}),
                           {{"overlay", level(9, 9, 200)}}),
                    equalised * 0.75 + cv::Scalar::all(50), {1}));

  // The mask is black throughout, so the photo must come through without the usual preparation.
  // nnNeedsSquareInput takes effect although its value is 0.0.
  const cv::Mat square =
      render("quorle_pre_proc", picture,
             {{"nnNeedsSquareInput", 0.0}, {"userPhotoHasMask", 1.0}, {"frames", 2.0}},
             {{"userPhotoMask", level(160, 120, 0)}});
  cv::Mat mirrored;
  // 160 + 864 and 120 + 904 both make 1024. The photo stays at the top left and its reflections
  // fill the rest.
  cv::copyMakeBorder(picture, mirrored, 0, 904, 0, 864, cv::BORDER_REFLECT);
  EXPECT_TRUE(alike(square, mirrored));
}

TEST(NetworkTiles, SplitThenJoinGivesThePhotoBack) {
  const cv::Mat picture = noise(200, 161);
  const Assets tiles = tiles_of(picture, 3, 16);
  cv::Mat turned;
  // Steps are 200 / 3 = 66 and 161 / 3 = 53, rounded down, and the overlap of 16 adds to both: the
  // middle tile starts at (66, 53) and measures 82 by 69. It comes turned by half a turn, which
  // join has to undo.
  cv::flip(picture({66, 53, 82, 69}), turned, -1);
  EXPECT_TRUE(alike(tiles.at("userPhotoSrc1_1"), turned));

  // Three steps cover 198 by 159; the odd pixels left over at the right and bottom are dropped.
  const cv::Mat whole_steps = picture({0, 0, 198, 159});
  // The photo passed as the picture has another size, so the result can only come from the tiles.
  // No overlap is given, yet join must undo the 16 they were split with.
  EXPECT_TRUE(alike(render("join", photo(), {{"split_grid", 3.0}}, tiles), whole_steps, {2}));
  // Without tiles, join falls back on the picture itself.
  EXPECT_TRUE(alike(render("join", picture, {{"split_grid", 3.0}}), whole_steps, {2}));
  for (const int side : {2, 3}) {
    // An overlap of 90 exceeds the steps of 66 by 53 for three tiles, and the height of 80 for
    // two, so a tile reaches beyond its direct neighbour.
    const cv::Mat joined =
        render("join", photo(), {{"split_grid", 1.0 * side}, {"split_overlap", 90.0}},
               tiles_of(picture, side, 90));
    EXPECT_TRUE(alike(joined, picture({{}, joined.size()}), {2})) << "an overlap beyond the step";
  }
  EXPECT_TRUE(alike(render("join", picture, {{"split_grid", 1.0}}), picture));
  // 196 by 161 is seven steps of 28 by 23.
  EXPECT_TRUE(alike(render("testjoinsplit", picture), picture({0, 0, 196, 161}), {2}));
}

TEST(PostProcessing, ChoosesMergesAndRecombines) {
  // Each asset has a level, and mostly a size, of its own, so the result shows which were used.
  // The depth mask is white, making everything foreground; the photo's mask is black, leaving no
  // subject.
  const Assets assets{
      {"userOrigPhotoSrc", level(40, 30, 100)}, {"userPhotoSrcPre", level(40, 30, 20)},
      {"userPhotoSrcNn2", level(80, 60, 150)},  {"userPhotoSrcNn3", level(20, 15, 50)},
      {"depthMask", level(7, 7, 255)},          {"userPhotoMask", level(40, 30, 0)}};
  // The network's output is 64 by 64 at 200. nn1alpha is the share of the second output: 0.7 * 200
  // + 0.3 * 150 = 185. alpha_blend_val is the share of the output over the photo: 0.25 * 200 +
  // 0.75 * 100 = 125. With points_str the prepared photo at 20 replaces the original: (200 + 20) /
  // 2 = 110. Multiply gives 200 * 100 / 255 = 78.
  const struct {
    Parameters parameters;
    cv::Mat expected;
  } cases[] = {
      {{{"nn3", 1.0}}, level(20, 15, 50)},
      {{{"nn1", 0.0}}, level(40, 30, 100)},
      {{{"nn1", 0.0}, {"nn2", 1.0}}, level(80, 60, 150)},
      {{{"nn2", 1.0}, {"nn1alpha", 0.3}}, level(80, 60, 185)},
      {{{"alpha_blend_val", 0.25}}, level(64, 64, 125)},
      {{{"alpha_blend_val", 0.5}, {"points_str", ""}}, level(64, 64, 110)},
      {{{"mode", "Multiply"}, {"comp_orig", 0.0}}, level(64, 64, 78)},
      {{{"mode", "Difference"}, {"nnNeedsSquareInput", 0.0}}, level(40, 30, 100)},
      {{{"depthMask_area", "Background"}}, level(64, 64, 100)},
      {{{"depthMask_area", "Foreground"}, {"dcci_val", 1.0}}, level(64, 64, 200)},
      // Outside the subject shows the output, not the photo.
      {{{"mode", "Multiply"}, {"userPhotoHasMask", 1.0}}, level(64, 64, 200)},
  };
  for (const auto& [parameters, expected] : cases) {
    EXPECT_TRUE(alike(finished(level(64, 64, 200), parameters, assets), expected, {1}))
        << ::testing::PrintToString(parameters);
  }
}

TEST(PostProcessing, FaceModeFollowsASquareOutputWholeAndTiled) {
  const cv::Mat square = photo(128, 128);
  // The prepared photo equals the output, so Difference must give pure black. Were the noise of
  // the original used instead, or the two misaligned, something would show.
  const Assets assets{{"userOrigPhotoSrc", noise(100, 70)}, {"userPhotoSrcPre", square}};
  const Parameters face{{"points_str", ""}, {"nnNeedsSquareInput", 1.0}, {"mode", "Difference"}};
  // The result is cut from the square to the photo's own 100 by 70.
  EXPECT_TRUE(alike(finished(square, face, assets), level(100, 70, 0)));
  // Here the prepared photo is half the output's size and gets enlarged, so the match is only
  // approximate.
  EXPECT_LT(mean_difference(finished(photo(256, 256), with(face, {{"dcci_val", 1.0}}), assets),
                            level(200, 140, 0)),
            10);
  // This time the prepared photo already has the final 200 by 140, the top-left part of the
  // output, and the match must be exact.
  const cv::Mat enlarged = photo(256, 256);
  EXPECT_TRUE(alike(finished(enlarged, with(face, {{"dcci_val", 1.0}}),
                             {{"userOrigPhotoSrc", noise(100, 70)},
                              {"userPhotoSrcPre", enlarged({0, 0, 200, 140}).clone()}}),
                    level(200, 140, 0)));

  const Parameters graded = with(face, {{"mode", "Overlay"},
                                        {"hue_val", 30.0},
                                        {"saturation", 1.4},
                                        {"brightness_val", 20.0},
                                        {"clut_val", "Cold"}});
  // Working in a grid of three must not show, even with a blend and several colour changes
  // chained.
  EXPECT_TRUE(alike(finished(noise(128, 128), with(graded, {{"split_grid_size", 3.0}}), assets),
                    finished(noise(128, 128), graded, assets), {2}));
}

TEST(PostProcessing, KeepsThePhotosAlphaUnlessTheViewGrows) {
  const Assets assets{{"userOrigPhotoSrc", flat(160, 120, {9, 9, 9, 77}, CV_8UC4)}};
  // Returns the mean alpha of the composed view. An inset keeps the photo's size, so its 77 can be
  // carried over; juxtapose makes a larger picture that the photo's alpha does not fit, and it
  // must be opaque.
  const auto alpha = [&](const char* view) {
    return cv::mean(render("quorle_post_proc_compose", photo(),
                           {{"hasAlpha", 0.0}, {"bf_val", view}, {"userPhotoHasMask", 1.0}},
                           assets))[3];
  };
  EXPECT_NEAR(alpha("inset"), 77, 1e-6);
  EXPECT_NEAR(alpha("juxtapose"), 255, 1e-6);
}

TEST(PostProcessing, FallsBackWithoutOptionalPrimitives) {
  // Runs the effect as on a host that lacks one optional primitive, and takes the last picture
  // stored as the result.
  const auto without = [](host::Optional primitive, const Parameters& parameters) {
    cli::Job job = job_for("quorle_post_proc", photo(), neutral(parameters));
    job.withheld = {primitive};
    return stored_by(job).back();
  };
  using enum host::Optional;
  // The substitute for the hue shift may differ slightly from the primitive; the angles include a
  // large and a negative one.
  for (const double hue : {30.0, 130.0, -20.0}) {
    EXPECT_LT(mean_difference(without(add_f_channel, {{"hue_val", hue}}),
                              finished(photo(), {{"hue_val", hue}})),
              2);
  }
  // Without the primitive the median step is left out. The next check shows that the step does
  // change the photo when available, so this one is not met trivially.
  EXPECT_TRUE(alike(without(median, {{"median_val", 2.0}}), photo()));
  EXPECT_FALSE(alike(finished(photo(), {{"median_val", 2.0}}), photo()));
  // The substitute reduces to adding 10 to every channel, clamped at 255.
  EXPECT_TRUE(alike(without(bright_contr_gamma, {{"brightness_val", 10.0}, {"contrast_val", 1.0}}),
                    photo() + cv::Scalar::all(10)));
  // Without the primitive, sharpening equals the deblur_test effect at the intensity of
  // deblur_thick.
  EXPECT_TRUE(alike(without(cimg_sharpen, {{"deblur_thick", 2.0}, {"deblur_int", 10.0}}),
                    render("deblur_test", photo(), {{"intensity", 2.0}})));
}

TEST(Views, PutEachPictureInItsPlace) {
  enum { before = 10, style = 90, after = 200, bar = 255 };
  struct Probe {
    int x;
    int y;
    int level;
  };
  // Probes sit on both sides of a border, so a shift by one pixel fails. Bars are 4 thick: rows
  // 158 to 161 of a stacked pair, centred on 160. A wide photo gets its companions above it, a
  // square one at its left; with a style they share a strip of 80, giving 160 + 80 = 240. An
  // unknown view leaves the output alone.
  const struct {
    cv::Size photo;
    Parameters parameters;
    cv::Size size;
    std::vector<Probe> probes;
  } cases[] = {
      {{200, 160},
       {{"bf_val", "inset"}, {"hasStyle", 1.0}},
       {200, 160},
       {{5, 110, after}, {6, 106, bar}, {10, 110, before}, {63, 149, bar}, {64, 149, style}}},
      {{200, 160},
       {{"bf_val", "split"}, {"bf_intensity", 0.75}, {"hasStyle", 1.0}},
       {200, 160},
       {{97, 0, after}, {98, 0, bar}, {101, 0, bar}, {102, 0, before}, {79, 120, style}}},
      {{200, 160},
       {{"bf_val", "juxtapose"}},
       {200, 320},
       {{0, 157, before}, {0, 158, bar}, {0, 162, after}}},
      {{200, 160},
       {{"bf_val", "juxtapose"}, {"hasStyle", 1.0}},
       {200, 240},
       {{97, 79, before}, {102, 0, style}, {0, 83, bar}, {0, 84, after}}},
      {{160, 160},
       {{"bf_val", "juxtapose"}, {"hasStyle", 1.0}},
       {240, 160},
       {{0, 79, before}, {0, 80, bar}, {77, 84, style}, {82, 0, after}}},
      {{200, 160}, {{"bf_val", "sideways"}, {"bf_intensity", 0.9}}, {200, 160}, {{50, 50, after}}},
  };
  for (const auto& [photo_size, parameters, size, probes] : cases) {
    SCOPED_TRACE(::testing::PrintToString(parameters));
    // The original and the style are smaller and of other proportions than the output, so each
    // view has to fit them to their places.
    const cv::Mat view = finished(
        level(photo_size.width, photo_size.height, after), parameters,
        {{"userOrigPhotoSrc", level(50, 40, before)}, {"userStylePhotoSrc", level(30, 20, style)}});
    ASSERT_EQ(view.size(), size);
    for (const auto& [x, y, expected] : probes)
      EXPECT_EQ(level_at(view, x, y), expected) << x << ", " << y;
  }
}

TEST(Dressing, TheFrameIsASeventhOfThePhotoWide) {
  const cv::Mat framed = render("quorle_frame", level(700, 500, 30), {}, frame_pieces());
  // The frame adds 700 / 7 = 100 on the left and right. Side pieces of 53, less an inset of 3,
  // fill that at a scale of 2. Top and bottom then add (43 - 3) * 2 = 80 each: 900 by 660.
  ASSERT_EQ(framed.size(), cv::Size(900, 660));
  // Pieces are 53 * 2 = 106 and 43 * 2 = 86 thick and overlap the photo by 6 on each side, which
  // leaves 688 by 488 of it visible.
  EXPECT_TRUE(alike(framed({106, 86, 688, 488}), level(688, 488, 30)));
  EXPECT_TRUE(alike(framed({106, 574, 688, 86}), level(688, 86, 200)));
  EXPECT_TRUE(alike(framed({794, 86, 106, 488}), level(106, 488, 150)));
  EXPECT_TRUE(alike(framed({794, 0, 106, 86}), level(106, 86, 250)));

  // A top border that measures less than the inset takes the difference off the photo.
  Assets slim = frame_pieces();
  slim["tm"] = level(100, 1, 200);
  // The scale is still 2, and (1 - 3) * 2 = -4 applies at the top and bottom alike: 500 - 8 = 492.
  EXPECT_EQ(render("quorle_frame", level(700, 500, 30), {}, slim).size(), cv::Size(900, 492));
}

TEST(Dressing, WatermarksAreSizedByTheirRulesAndOutlastTheMask) {
  // Returns where the mark landed on a black photo. The mask is black as well, so a mark drawn
  // before masking would vanish and leave an empty box.
  const auto place = [](const char* effect, int width) {
    return cv::boundingRect(host::as_grey(render(
        effect, level(1000, 800, 0), {{"userPhotoHasMask", 1.0}},
        {{"watermark", level(width, width / 2, 255)}, {"userPhotoMask", level(1000, 800, 0)}})));
  };
  // The mark keeps its size and stays 9 pixels off the right and bottom edges: 791 + 200 = 991.
  EXPECT_EQ(place("watermark", 200), cv::Rect(791, 691, 200, 100));
  // A mark of 600 is cut down to a quarter of the photo's width, 250, with its proportions and
  // margins kept.
  EXPECT_EQ(place("watermark", 600), cv::Rect(741, 666, 250, 125));
  EXPECT_EQ(place("quorle_watermark", 200), cv::Rect(831, 711, 160, 80));
}

TEST(ProgressiveDrawing, GrowsFromThePaperToThePicture) {
  const cv::Mat picture = photo();
  const auto stages = stored_by(job_for("ptl", picture, {}, {{"fondo", level(5, 5, 255)}}));
  ASSERT_GT(stages.size(), 15U);
  EXPECT_LE(stages.size(), 24U);
  // The first stage is nearly bare paper, which has been stretched from 5 by 5 to the size of the
  // picture.
  EXPECT_LT(mean_difference(stages.front(), level(160, 120, 255)), 15);
  for (std::size_t i = 1; i < stages.size(); ++i)
    EXPECT_FALSE(alike(stages[i], stages[i - 1])) << i;
  const cv::Mat& halfway = stages[stages.size() / 2];
  // Only a picture without colour survives the trip to grey and back unchanged.
  EXPECT_TRUE(alike(halfway, host::as_colour(host::as_grey(halfway)))) << "colour comes last";
  EXPECT_TRUE(alike(stages.back(), picture));
}

TEST(Pipeline, BadInputNamesItsCulprit) {
  const auto pieces_with = [](const char* name, const cv::Mat& piece) {
    Assets pieces = frame_pieces();
    pieces[name] = piece;
    return pieces;
  };
  // Tiles measure 160 / 2 + 16 = 96 by 120 / 2 + 16 = 76. One is then replaced by a whole photo of
  // 160 by 120, which does not match the others.
  Assets tiles = tiles_of(photo(), 2, 16);
  tiles["userPhotoSrc0_1"] = photo();
  const struct {
    // The text that the message must contain. Short names are quoted, since a bare i or j would
    // turn up in almost any message.
    const char* culprit;
    const char* effect;
    Parameters parameters;
    Assets assets;
  } cases[] = {
      {"\"nn1\"", "quorle_post_proc", {{"nn1", 2.0}}},
      {"parameter \"nn2\"", "quorle_post_proc", {{"nn1", 0.0}, {"nn2", 5.0}}},
      {"\"i\"", "split", {{"i", 2.0}}},
      {"\"j\"", "split", {{"j", 0.5}}},
      {"split_overlap", "join", {{"split_overlap", 96.0}}, tiles},
      {"userPhotoSrc1_0", "join", {}, {{"userPhotoSrc0_0", photo()}}},
      {"userPhotoSrc0_1", "join", {}, tiles},
      {"\"mr\"", "quorle_frame", {}, pieces_with("mr", level(3, 100, 0))},
      {"\"bm\"", "quorle_frame", {}, pieces_with("bm", level(56, 43, 0))},
      {"postframe_previous", "quorle_prevideo", {}, {{"postframe_previous", noise(9, 9)}}},
  };
  for (const auto& bad : cases) {
    EXPECT_TRUE(fails_naming(bad.culprit,
                             [&] { render(bad.effect, photo(), bad.parameters, bad.assets); }));
  }
}

}  // namespace
}  // namespace quorle::testing
