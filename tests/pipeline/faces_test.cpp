// Stickers and warps, on the sample picture's face.
#include <opencv2/imgproc.hpp>

#include "cli/stand_ins/sample/drawing.h"
#include "host/error.h"
#include "opencv_host/core/forms.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

constexpr int side = 480;
const cv::Point2f middle(side / 2, side / 2);

// The landmarks around the middle of a square photo, turned clockwise about it.
std::string landmarks(double degrees = 0) {
  // OpenCV counts positive angles anticlockwise, hence the minus. The landmarks are offsets from
  // the middle, so they turn about (0, 0).
  const cv::Matx23d turn = cv::getRotationMatrix2D({0, 0}, -degrees, 1);
  std::string list;
  for (const cv::Point2f point : cli::face_landmarks()) {
    const cv::Vec2d turned = turn * cv::Vec3d(point.x, point.y, 1);
    // Positions are fractions of the photo's side: an offset of 48 pixels becomes 0.5 + 48 / 480 =
    // 0.6. Numbers alternate between x and y.
    list += concat(list.empty() ? "" : ",", 0.5 + turned[0] / side, ",", 0.5 + turned[1] / side);
  }
  return list;
}

// What only the given stickers and warps make of a photo, black unless it is given too.
cv::Mat decorated(Parameters parameters, const Assets& assets = {},
                  const cv::Mat& picture = flat(side, side, 0)) {
  // A caller's own points_str wins, which is how tests tilt the face or supply several.
  parameters.try_emplace("points_str", landmarks());
  return render("face", picture, parameters, assets);
}

cv::Mat white_sticker() { return flat(40, 20, cv::Scalar::all(255)); }

// Its top-left quarter is darker, so that it shows which way round it lies.
cv::Mat lopsided_sticker() {
  cv::Mat sticker = white_sticker();
  // At 90 the quarter stays above the threshold of 45 used to find a sticker's box, so it counts
  // as part of the sticker.
  sticker({0, 0, 20, 10}) = cv::Scalar::all(90);
  return sticker;
}

TEST(Stickers, FitTheirLandmarksAndTurnWithTheFace) {
  const struct {
    std::string asset;
    cv::Rect box;  // from the point between the eyes
  } cases[] = {
      {"s0", {-89, -70, 178, 211}}, {"s0b", {-89, -70, 178, 211}}, {"s11", {-89, 0, 69, 137}},
      {"s12", {20, 0, 69, 137}},    {"s10", {-88, 24, 176, 117}},  {"s9", {-36, 79, 72, 29}},
      {"s1", {-89, -30, 89, 64}},   {"s2", {0, -30, 89, 64}},      {"s3", {-62, -10, 39, 20}},
      {"s4", {23, -10, 39, 20}},    {"p28", {-89, -44, 178, 89}},  {"p8", {-54, 114, 108, 54}},
  };
  for (const auto& [asset, box] : cases) {
    SCOPED_TRACE(asset);
    // Assets that start with s gain a p in their parameters: s10 goes with ps10_scale, but p28
    // with p28_scale.
    const std::string scale = (asset[0] == 's' ? "p" : "") + asset + "_scale";
    const Assets assets{{asset, lopsided_sticker()}};
    const cv::Mat upright = decorated({{scale, 1.0}}, assets);
    // 45 is half of the dark quarter's 90, so that corner's edge is found where the sticker covers
    // about half a pixel. Subtracting the middle gives a box relative to the face, as in the
    // table.
    const cv::Rect drawn = cv::boundingRect(host::as_grey(upright) > 45) - cv::Point(middle);
    EXPECT_LE(cv::norm(drawn.tl() - box.tl()) + cv::norm(drawn.br() - box.br()), 3) << drawn;

    const double area = cv::sum(upright)[0];
    cv::Mat turned;
    // Minus 30 turns clockwise, like landmarks(30). The centre moves by half a pixel because
    // OpenCV counts from pixel centres while the landmarks count from the photo's outline.
    cv::warpAffine(upright, turned,
                   cv::getRotationMatrix2D(middle - cv::Point2f(0.5F, 0.5F), -30, 1),
                   upright.size());
    const cv::Mat tilted = decorated({{scale, 1.0}, {"points_str", landmarks(30)}}, assets);
    // The L1 norm adds up three channels and area just one, hence the division by 3. The turned
    // sticker may differ by 5% of its light.
    EXPECT_LT(cv::norm(tilted, turned, cv::NORM_L1) / 3, 0.05 * area);
    EXPECT_NEAR(cv::boundingRect(host::as_grey(decorated({{scale, 0.5}}, assets)) > 45).width,
                box.width / 2.0, 1.5);
  }
}

TEST(Stickers, HonourAlphaModeAndCut) {
  // Reads one pixel, given as an offset from the middle, of a sticker at 200 on a photo at 100.
  // Those levels tell the outcomes apart: 200 is the sticker, 150 half of each, 78 their product
  // 200 * 100 / 255, and 100 the bare photo.
  const auto level_at = [](cv::Point place, Parameters parameters) {
    parameters["ps10_scale"] = 1.0;
    return *decorated(parameters, {{"s10", flat(8, 8, cv::Scalar::all(200))}},
                      flat(side, side, cv::Scalar::all(100)))
                .ptr(side / 2 + place.y, side / 2 + place.x);
  };
  // Both places lie inside the box of s10, which spans 24 to 141 below the middle, so only the cut
  // can uncover the mouth.
  const cv::Point chin(0, 125);
  const cv::Point mouth(0, 92);
  EXPECT_EQ(level_at(chin, {}), 200);
  EXPECT_EQ(level_at(chin, {{"ps10_alpha", 0.5}}), 150);
  EXPECT_EQ(level_at(chin, {{"ps10_mode", "Multiply"}}), 78);
  // The number 1 and the name Multiply choose the same mode.
  EXPECT_EQ(level_at(chin, {{"ps10_mode", 1.0}}), 78);
  EXPECT_EQ(level_at(mouth, {{"ps10_cutinner", 1.0}}), 100);
  EXPECT_EQ(level_at(mouth, {{"ps10_cutinner", 0.0}}), 200);
}

TEST(Stickers, AMirrorFlagMakesThePairSymmetric) {
  // No s2 is supplied, so the second sticker has to be s1 mirrored; the flag does that with a
  // value of 0.0. A lopsided sticker is needed here, as a plain one would look the same either way
  // round.
  const cv::Mat pair = decorated({{"ps1_scale", 1.0}, {"ps2_scale", 1.0}, {"ps2_flip_ps1", 0.0}},
                                 {{"s1", lopsided_sticker()}});
  cv::Mat mirrored;
  cv::flip(pair, mirrored, 1);
  EXPECT_TRUE(alike(pair, mirrored, {1, 8}));
}

TEST(Warps, ChainOnEveryFaceAsTheLiquifyEffectWould) {
  const cv::Mat picture = photo(side, side);
  // With a scale given but no sticker, the photo must come back unchanged.
  EXPECT_TRUE(alike(decorated({{"p8_scale", 0.0}}, {}, picture), picture));

  // Position 55 is landmark 27, in the middle of the photo.
  cv::Mat expected = picture;
  // Two faces with three warps each, the first face's before the second's, and each warp works on
  // the result of the one before. The second face is turned about the middle, where landmark 27
  // lies, so its warps have the same centre. Their direction stays 90: it does not follow the tilt
  // of the face.
  for (const double mode : {0, 1, 3, 0, 1, 3}) {
    expected = render("liquify", expected,
                      {{"source_x", 50.0},
                       {"source_y", 50.0},
                       {"mode", mode},
                       {"radius", 20.0},
                       {"direction", 90.0},
                       {"intensity", 4.0}});
  }
  // A warp lists position, mode, radius, direction and intensity, with bars between warps as
  // between faces.
  EXPECT_TRUE(alike(decorated({{"points_str", landmarks() + "|" + landmarks(20)},
                               {"warps_str", "55,0,20,90,4|55,1,20,90,4|55,3,20,90,4"}},
                              {}, picture),
                    expected));
}

TEST(Warps, MoveASpotTheWayTheirModeSaysAndNothingPastTheRadius) {
  cv::Mat picture = flat(200, 200, 0);
  // The spot sits 20 pixels right of the centre, inside the radius, which is 25% of 200, or 50
  // pixels.
  cv::circle(picture, {120, 100}, 2, cv::Scalar::all(255), cv::FILLED);
  const struct {
    double mode;
    double direction;
    cv::Point2d move;
  } cases[] = {{0, 90, {0, 4}}, {0, 180, {-4.5, 0}}, {1, 0, {6, 0}},
               {2, 0, {-6, 0}}, {3, 0, {-1, 6}},     {3, -1, {-1, -6}}};
  // Mode 0 pushes along the direction, where 90 points down; mode 1 drives the spot outwards and
  // mode 2 inwards. Mode 3 swirls, and the sign of the direction decides which way round.
  for (const auto& [mode, direction, move] : cases) {
    const Parameters warp{{"source_x", 50.0}, {"source_y", 50.0}, {"radius", 25.0},
                          {"intensity", 3.0}, {"mode", mode},     {"direction", direction}};
    const cv::Moments spot = cv::moments(host::as_grey(render("liquify", picture, warp)));
    // The first moments over the total give the spot's centre of mass, which finds shifts of less
    // than a pixel.
    const cv::Point2d moved(spot.m10 / spot.m00 - 120, spot.m01 / spot.m00 - 100);
    EXPECT_LT(cv::norm(moved - move), 0.7) << "mode " << mode << " moved it by " << moved;

    cv::Mat change;
    // Relies on noise giving the same picture for the same size. The disc of the warp is then
    // blanked, and whatever is left must not have changed at all.
    cv::absdiff(render("liquify", noise(200, 200), warp), noise(200, 200), change);
    cv::circle(change, {100, 100}, 50, 0, cv::FILLED);
    EXPECT_EQ(cv::norm(change), 0);
  }
}

// Each pixel holds its own position: x in blue, y in green.
cv::Mat positions(int size) {
  // The size must not exceed 256, or positions would no longer fit their bytes.
  cv::Mat3b picture(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) picture(y, x) = cv::Vec3b(x, y, 0);
  }
  return picture;
}

TEST(Warps, StayOneToOneAndFadeOutSmoothlyAtTheirStrongest) {
  const cv::Mat picture = positions(200);
  // A strong swirl shears its rings by design; the other warps sample about evenly.
  for (const double mode : {0, 1, 2}) {
    // As the picture stores positions, each warped pixel tells where it was sampled from.
    const cv::Mat3b warped = render("liquify", picture,
                                    {{"source_x", 50.0},
                                     {"source_y", 50.0},
                                     {"radius", 30.0},
                                     {"intensity", 60.0},
                                     {"mode", mode},
                                     {"direction", 0.0}});
    // Neighbours come from near one another: no tear, and no ring where the picture piles up. A
    // shrink spreads them by up to 4.5 at the centre.
    double steepest = 0;
    for (int y = 1; y < 200; ++y) {
      for (int x = 1; x < 200; ++x) {
        for (const cv::Point neighbour : {cv::Point(x - 1, y), cv::Point(x, y - 1)}) {
          // Converted to doubles first, since a difference of bytes would clamp at 0. Unwarped
          // neighbours are 1 apart, so the length of the step is the local stretch.
          const cv::Vec3d step = cv::Vec3d(warped(y, x)) - cv::Vec3d(warped(neighbour));
          steepest = std::max(steepest, std::hypot(step[0], step[1]));
        }
      }
    }
    EXPECT_LT(steepest, 5) << "mode " << mode;
    // Growing and shrinking keep every pixel on its ray and the rays in order.
    if (mode == 1 || mode == 2) {
      // Row 100 runs through the centre of the warp. If the x it samples ever fell, parts of the
      // picture would appear twice or in reverse.
      for (int x = 1; x < 200; ++x) EXPECT_GE(warped(100, x)[0], warped(100, x - 1)[0]) << x;
    }
  }
}

TEST(Faces, BadListsNameTheirParameter) {
  // Lists may be empty, too short, end in a bar without a face, or hold text or nan where a number
  // belongs. One warp has four fields for five, another an unknown mode 9. The message must name
  // the parameter, so the first of each pair is both input and expectation.
  const std::pair<std::string, Value> cases[] = {
      {"points_str", ""},
      {"points_str", "0.5,0.5"},
      {"points_str", landmarks() + "|"},
      {"points_str", "x" + landmarks()},
      {"warps_str", ""},
      {"warps_str", "55,1,20,0"},
      {"warps_str", "136,1,20,0,4"},
      {"warps_str", "55,9,20,0,4"},
      {"warps_str", "55,1,nan,0,4"},
      {"p28_idx1", 0.0},
      {"p28_mode", "Sideways"},
      {"ps4_flip_ps3", 1.0},
  };
  for (const auto& bad : cases)
    EXPECT_TRUE(fails_naming(bad.first, [&] { render("face", photo(), {bad}); }));
}

}  // namespace
}  // namespace quorle::testing
