/*
 * Compares the doubling of pictures with a slow pixel-by-pixel model, and checks that tiled
 * rendering and the reuse of a previous video frame leave no visible traces. The model,
 * plain_dcci, works in doubles on a padded copy and fills the gaps between known pixels in two
 * passes, the second reading what the first wrote. The other tests build their own reference
 * picture or measure a mean difference.
 */
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "host/upscale.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

// Directional cubic convolution of a grey picture, one pixel at a time.
cv::Mat plain_dcci(const cv::Mat& grey) {
  // Filling skips a rim of 3 enlarged pixels, and those within 3 more can still read its zeros.
  // The crop at the end starts 2 * 6 = 12 pixels in, well past both.
  constexpr int margin = 6;
  cv::Mat_<uchar> padded;
  cv::copyMakeBorder(grey, padded, margin, margin, margin, margin, cv::BORDER_REPLICATE);
  cv::Mat_<double> large(padded.size() * 2, 0.0);
  for (int y = 0; y < padded.rows; ++y) {
    for (int x = 0; x < padded.cols; ++x) large(2 * y, 2 * x) = padded(y, x);
  }
  // Fills p from the known pixels along two perpendicular directions a and b, leaning towards the
  // one with less change.
  const auto fill = [&](cv::Point p, cv::Point a, cv::Point b) {
    const auto variation = [&](cv::Point along) {
      double sum = 0;
      for (const int u : {-1, 0, 1}) {
        for (const int v : {-1, 0, 1}) {
          // Both steps, a + b and a - b, lead from p to pixels of its own kind, so place plus or
          // minus along is always a known pixel. For centres they are (2, 0) and (0, 2).
          const cv::Point place = p + (a + b) * u + (a - b) * v;
          sum += std::abs(large(place + along) - large(place - along));
        }
      }
      return sum;
    };
    const auto cubic = [&](cv::Point along) {
      return (9 * (large(p - along) + large(p + along)) - large(p - 3 * along) -
              large(p + 3 * along)) /
             16;
    };
    // A direction that varies over 15% more than the other crosses an edge and gets no weight.
    // With variations of 99 and 9, 100 > 1.15 * 10, so only b counts. Both tests cannot hold at
    // once, so the weights never sum to 0; the added 1 keeps flat areas from dividing by 0.
    const double weight_a =
        1 + variation(a) > 1.15 * (1 + variation(b)) ? 0 : 1 / (1 + std::pow(variation(a), 5));
    const double weight_b =
        1 + variation(b) > 1.15 * (1 + variation(a)) ? 0 : 1 / (1 + std::pow(variation(b), 5));
    large(p) = (weight_a * cubic(a) + weight_b * cubic(b)) / (weight_a + weight_b);
  };
  // Centres come first: the remaining gaps have two of their four direct neighbours among them.
  for (const bool centres : {true, false}) {
    for (int y = 3; y < large.rows - 3; ++y) {
      for (int x = 3; x < large.cols - 3; ++x) {
        if (centres && x % 2 == 1 && y % 2 == 1) fill({x, y}, {1, 1}, {1, -1});
        if (!centres && (x + y) % 2 == 1) fill({x, y}, {1, 0}, {0, 1});
      }
    }
  }
  cv::Mat result;
  // The cubic can overshoot, so the conversion also clamps to 0 to 255.
  large({{2 * margin, 2 * margin}, grey.size() * 2}).convertTo(result, CV_8U);
  return result;
}

TEST(Dcci, MatchesThePlainVersion) {
  // A pixel that lies just on the threshold between edge and texture may fall either way.
  for (const cv::Mat& grey : {noise(45, 70, CV_8UC1), noise(1, 1, CV_8UC1)})
    EXPECT_TRUE(alike(applied(grey, host::dcci2x), plain_dcci(grey), {1, 16}));
}

TEST(Dcci, KeepsADiagonalCleanerThanCubicResizing) {
  cv::Mat step = flat(40, 40, 0);
  cv::fillConvexPoly(step, std::vector<cv::Point>{{0, 0}, {39, 0}, {39, 39}}, cv::Scalar::all(255));
  cv::Mat cubic;
  cv::resize(step, cubic, {}, 2, 2, cv::INTER_CUBIC);
  // A clean diagonal is the same one pixel further along.
  const auto jaggedness = [](const cv::Mat& large) {
    // Both windows keep at least 9 pixels from the border of the 80 by 80 result, where padding
    // would count.
    return mean_difference(large({10, 10, 60, 60}), large({11, 11, 60, 60}));
  };
  EXPECT_LT(jaggedness(applied(step, host::dcci2x)), 0.8 * jaggedness(cubic));
}

TEST(Dcci, TilesMatchTheWholeButForTheirRim) {
  const cv::Mat picture = noise(1001, 1000);
  const cv::Mat tiled = render("dcci", picture, {{"frames", 2.0}});
  const cv::Mat whole = applied(picture, host::dcci2x);
  ASSERT_EQ(tiled.size(), whole.size());
  // The strips straddle column 1002 and row 1000, near the middle of the 2002 by 2000 result.
  // Copying them across makes them agree by construction, so the comparison judges just the rest.
  for (const cv::Rect seam : {cv::Rect(994, 0, 16, 2000), cv::Rect(0, 992, 2002, 16)})
    tiled(seam).copyTo(whole(seam));
  EXPECT_TRUE(alike(tiled, whole, {0, 1}));
  // An upscale of 2.5 yields four times 160 by 120, while 4.0 hands the photo back as it is.
  EXPECT_EQ(render("dcci", photo(), {{"upscale", 2.5}}).size(), cv::Size(640, 480));
  EXPECT_TRUE(alike(render("dcci", photo(), {{"upscale", 4.0}}), photo()));
}

TEST(Flow, CarriesTheStyleAlongAndLeavesNoGhost) {
  const cv::Mat scene = photo(400, 300);
  cv::Mat grain;
  cv::GaussianBlur(noise(400, 300), grain, {}, 1.5);
  const cv::Mat stylised = scene * 0.6 + grain * 0.4;
  const cv::Rect before(40, 30, 320, 240);
  // The view moves by (5, -3) between frames, so the previous result fits only after it is shifted
  // along.
  const cv::Rect now = before + cv::Point(5, -3);

  // Something bright has come into view.
  const cv::Rect newcomer(250, 170, 40, 40);
  cv::Mat frame = scene(now).clone();
  frame(newcomer) = cv::Scalar::all(255);

  const cv::Mat steadied = render("quorle_prevideo", frame, {{"flicker_reduction", 1.0}},
                                  {{"preframe_previous", scene(before).clone()},
                                   {"postframe_previous", stylised(before).clone()}});
  const cv::Rect rest(10, 10, 220, 220);
  EXPECT_LT(mean_difference(steadied(rest), stylised(now)(rest)),
            0.1 * mean_difference(frame(rest), stylised(now)(rest)));
  // The newcomer has no counterpart in the previous frame; blending that in would show as a ghost.
  EXPECT_LT(mean_difference(steadied(newcomer), frame(newcomer)), 1);
}

}  // namespace
}  // namespace quorle::testing
