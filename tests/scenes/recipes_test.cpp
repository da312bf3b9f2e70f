// Where the scenes put the photo and how they mix it in, seen on plain templates.
#include <opencv2/imgproc.hpp>

#include "fx.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

// Below 128, so an overlay on the bare template takes its multiplying branch.
constexpr int template_level = 100;

// The scene at "sd", neutrally set, on a template of one grey whose masks are all open. Where there
// must be a subject, it is the whole photo.
cv::Mat on_plain_template(const std::string& scene, const cv::Mat& source,
                          Parameters parameters = {}, Assets assets = {}) {
  const Size size = fx().find(scene)->template_sizes->sd;
  const auto level = [&](double value) {
    return flat(cvRound(size.width), cvRound(size.height), cv::Scalar::all(value));
  };
  // insert leaves names that are already there alone, so what the caller passes wins over these
  // neutral values; the same goes for the assets.
  parameters.insert({{"output_resolution", "sd"},
                     {"zoom", 1.0},
                     {"contrast", 1.0},
                     {"brightness", 0.0},
                     {"border_size", 0.0}});
  assets.insert({{"backgroundImg", level(template_level)},
                 {"iceCubeMask", level(template_level)},
                 {"backgroundImgMask", level(scene == "lens" ? 255 : 0)},
                 {"backgroundImgMask2", level(0)},
                 {"userPhotoMask", flat(source.cols, source.rows, 255, CV_8UC1)}});
  return render(scene, source, parameters, assets);
}

// 120 x 80 is 3 by 2, the shape that placed reckons with.
cv::Mat grey_photo(double level) { return flat(120, 80, cv::Scalar::all(level)); }

// The box in which a dark photo and a light one give different pictures, in "hd" pixels.
cv::Rect2d photo_box(const std::string& scene, const Parameters& parameters) {
  cv::Mat changed;
  cv::absdiff(on_plain_template(scene, grey_photo(40), parameters),
              on_plain_template(scene, grey_photo(215), parameters), changed);
  cv::cvtColor(changed, changed, cv::COLOR_BGR2GRAY);
  double most = 0;
  cv::minMaxLoc(changed, nullptr, &most);
  // Half of the strongest change is the limit, so a soft edge counts from its middle and faint
  // changes elsewhere do not widen the box.
  const cv::Rect2d box = cv::boundingRect(changed > most / 2);
  // Scales the box from the rendered width up to the "hd" width, in which the expected boxes are
  // given.
  const double factor = fx().find(scene)->template_sizes->hd.width / changed.cols;
  return {box.tl() * factor, box.br() * factor};
}

// A photo of 3 by 2 whose height is `height`, with that point of it on that point of the template.
cv::Rect2d placed(double height, cv::Point2d anchor, double down = 0.5, double across = 0.5) {
  // The last two arguments say how far down and across the photo the anchor lies, 0.5 being its
  // middle. A height of 960 on (1027, 0) with 0 down gives a width of 1440 and a box from (307, 0)
  // to (1747, 960).
  return {anchor.x - 1.5 * height * across, anchor.y - height * down, 1.5 * height, height};
}

TEST(Scenes, ThePhotoLandsOnItsAnchorOrInItsQuads) {
  const Parameters half{{"zoom", 0.5}};
  const Parameters masked{{"zoom", 0.5}, {"userPhotoHasMask", 1.0}};
  const Parameters shifted{{"zoom", 0.5}, {"centerh", 1.0}, {"centerv", -1.0}};
  const Parameters still{{"zoom", 0.5}, {"intensity", 0.0}};
  // A scene may use another anchor and height once the photo has a mask: stencilwall_1 hangs the
  // photo from the top edge without one and stands it on y = 1160 with one. Where a height is
  // divided by 1.5, the number before it is the width.
  const struct {
    std::string scene;
    Parameters parameters;
    cv::Rect2d box;
  } cases[] = {
      {"stencilwall_1", half, placed(960, {1027, 0}, 0)},
      {"stencilwall_1", masked, placed(640, {1027, 1160}, 1)},
      {"stencilwall_2", masked, placed(645, {960, 967})},
      {"stencilwall_3", half, placed(1440, {1440, 960})},
      {"stencilwall_4", half, placed(1451, {1451, 960})},
      {"stencilwall_5", half, placed(930, {1175, 930})},
      {"stencilwall_6", half, placed(600, {1150, 960})},
      {"holding_silhouette", half, placed(500, {960, 710})},
      {"crystal_ball_1", shifted, placed(679, {971, 870}, 0.7, 0.3)},
      {"crystal_ball_2", masked, placed(318, {964, 1368})},
      {"crystal_ball_3", half, placed(595, {960, 870})},
      {"inside_bubble_1", shifted, placed(718, {1004, 938})},
      {"inside_bubble_2", shifted, placed(635, {941, 918})},
      {"reflection", still, placed(735, {1022, 1008})},
      {"ballon", still, placed(960, {960, 1286})},
      {"cube_reflection_2", still, placed(890, {960, 1000})},
      {"dollar", half, placed(950, {1380, 1900}, 1)},
      {"t_shirt", half, placed(837, {1173, 1650}, 1)},
      {"tattoo_1", half, placed(450, {960, 1442})},
      {"tattoo_2", half, placed(450, {960, 1280})},
      {"suit_up", half, placed(301, {1159, 1100})},
      {"ice_cube", half, placed(750, {960, 752})},
      {"ice_cube_2", half, placed(580, {1077, 970})},
      {"card", half, placed(715, {1440, 1429}, 7.0 / 8)},
      {"lens", half, placed(308, {1103, 916})},
      {"road_sign_2", {}, placed(550 / 1.5, {1178, 687})},
      {"film_strip", {{"bg_blur_intensity", 0.0}}, {0, 298, 2901, 1298}},
      {"puzzle_build_2", half, {22, 48, 2370, 1477}},
      {"dices", half, {{862, 669}, cv::Point2d(1028 + 712, 918 + 475)}},
      {"floating_underwater", {{"zoom", 0.0}, {"centerh", -1.0}}, {465, 621, 1938, 1224}},
      {"chalkboard", {{"zoom", 10.0}}, {{265, 222}, cv::Point2d(1724, 1614)}},
      {"tvs", {}, {{67, 143}, cv::Point2d(1763, 1515)}},
      {"tvs_stack", {}, {{149, 308}, cv::Point2d(1588, 1616)}},
  };
  // About 8.2 "hd" pixels, the most that either corner may be off in a straight line.
  constexpr double three_sd_pixels = 3 * 1920 / 700.0;
  for (const auto& [scene, parameters, wanted] : cases) {
    const cv::Rect2d box = photo_box(scene, parameters);
    EXPECT_LT(cv::norm(box.tl() - wanted.tl()), three_sd_pixels) << scene << ' ' << box;
    EXPECT_LT(cv::norm(box.br() - wanted.br()), three_sd_pixels) << scene << ' ' << box;
  }
}

// These work on levels from 0 to 255 and keep fractions. The base alone picks the overlay's
// branch, so the order matters: 190 over 100 gives 149, but 100 over 190 gives 176.
double multiply(double top, double base) { return top * base / 255; }
double screen(double top, double base) { return top + base - multiply(top, base); }
double overlay(double top, double base) {
  return base < 128 ? multiply(top, 2 * base) : screen(top, 2 * base - 255);
}

// Photo, template and tint have three different levels, so that a swapped order shows in the
// result. For the photo laid over the template twice, the first overlay gives 149 and the second,
// now in the screening branch, about 201.
TEST(Scenes, PhotoTemplateAndColourAreBlendedInTheirOrder) {
  constexpr double photo = 190;
  constexpr double ground = template_level;
  constexpr double tint = 70;
  const double twice = overlay(photo, overlay(photo, ground));
  const std::pair<std::string, double> cases[] = {
      {"crystal_ball_1", twice},
      {"reflection", twice + (ground - twice) * 100 / 255},
      {"ballon", overlay(tint, multiply(photo, twice))},
      {"shatter_spiral", multiply(photo, overlay(tint, ground))},
      {"paint_splash_reflection", overlay(overlay(photo, photo), overlay(tint, ground))},
      {"cube_reflection", overlay(photo, overlay(tint, ground))},
      {"abstract_triangles", photo + 2 * (ground - 128)},
      {"suit_up", photo},
      {"ice_cube", multiply(screen(overlay(tint, ground), photo), ground)},
      {"ice_cube_2", overlay(tint, overlay(photo, twice))},
      {"floating_underwater", twice},
      {"film_strip", photo + ground - 128},
      {"wall_frame", multiply(photo, ground)},
      {"last_piece", multiply(photo, overlay(photo, ground))},
  };
  for (const auto& [scene, wanted] : cases) {
    const cv::Mat result =
        on_plain_template(scene, grey_photo(photo), {{"r0", tint}, {"g0", tint}, {"b0", tint}});
    // All the inputs are grey, so one channel speaks for the three. The 2 levels allow for
    // rounding to whole numbers at each step.
    EXPECT_NEAR(result.at<cv::Vec3b>(result.rows * 3 / 5, result.cols / 2)[1], wanted, 2) << scene;
  }
}

// For tattoo_2 a red of 255 gives the same picture as a tint of all zeros, whatever the other
// channels say, and 254 does not. For t_shirt it is a red of 0 that does so, and 1 does not.
TEST(Scenes, OneChannelCanSwitchATintOff) {
  const auto tinted = [](const std::string& scene, double red, double others) {
    return on_plain_template(scene, photo(), {{"r0", red}, {"g0", others}, {"b0", others}});
  };
  EXPECT_TRUE(alike(tinted("tattoo_2", 255, 60), tinted("tattoo_2", 0, 0)));
  EXPECT_FALSE(alike(tinted("tattoo_2", 254, 60), tinted("tattoo_2", 0, 0)));
  EXPECT_TRUE(alike(tinted("t_shirt", 0, 200), tinted("t_shirt", 0, 0)));
  EXPECT_FALSE(alike(tinted("t_shirt", 1, 200), tinted("t_shirt", 0, 0)));
  // A blue of 0 settles the matter before red is read; otherwise the text in r0 would be refused
  // as no number.
  EXPECT_NO_THROW(on_plain_template("t_shirt", photo(), {{"b0", 0.0}, {"r0", "never read"}}));
}

TEST(Scenes, TheBorderBandLiesBetweenSubjectAndTemplate) {
  const cv::Mat card = on_plain_template(
      "card", grey_photo(200),
      {{"zoom", 0.5}, {"border_size", 10.0}, {"r0", 255.0}, {"g0", 0.0}, {"b0", 0.0}});
  // From the card's row in the anchor table: the photo is 715 high and 1072.5 wide around x =
  // 1440, so its left edge is at 903.75, which is 329.5 when 1920 is scaled to 700. Row 400 lies
  // well within the photo's height.
  constexpr int left_edge = 330;
  EXPECT_EQ(card.at<cv::Vec3b>(400, left_edge + 3), cv::Vec3b::all(200));
  // Pixels are in the order blue, green, red, so this is the pure red of r0. With a border of 10,
  // the band must still be there 8 pixels out and be over at 13.
  EXPECT_EQ(card.at<cv::Vec3b>(400, left_edge - 8), cv::Vec3b(0, 0, 255));
  EXPECT_EQ(card.at<cv::Vec3b>(400, left_edge - 13), cv::Vec3b::all(template_level));
}

// The right half of the photo is the light one, so a window that moves right with a positive shift
// gets lighter, and one that moves left gets darker.
TEST(Scenes, SomeWindowsMoveWithTheShiftAndSomeAgainstIt) {
  cv::Mat light_on_the_right = flat(2000, 1000, cv::Scalar::all(30));
  light_on_the_right.colRange(1000, 2000) = cv::Scalar::all(220);
  const std::pair<std::string, bool> cases[] = {
      {"tvs_stack", true},   {"cross_puzzle", true},  {"wall_frame", true}, {"tvs", false},
      {"chalkboard", false}, {"puzzle_build", false}, {"film_strip", false}};
  for (const auto& [scene, moves_right] : cases) {
    const auto lightness = [&](double shift) {
      return cv::mean(on_plain_template(scene, light_on_the_right, {{"centerh", shift}}))[0];
    };
    EXPECT_EQ(lightness(1) > lightness(-1), moves_right) << scene;
  }
}

// The result has the size of the window cut from the 160 x 120 photo, whatever the output
// resolution says. Zoom 2 halves the sides, and zoom 0.5 gives three quarters of them, not a
// larger picture.
TEST(Scenes, TheSunglassesKeepTheWindowsSize) {
  for (const auto& [zoom, size] :
       {std::pair{1.0, cv::Size(160, 120)}, {0.5, {120, 90}}, {2.0, {80, 60}}}) {
    EXPECT_EQ(render("sunglasses_2", photo(), {{"zoom", zoom}, {"output_resolution", "sd"}}).size(),
              size);
  }
}

}  // namespace
}  // namespace quorle::testing
