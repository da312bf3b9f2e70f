/*
 * Traces level lines through two height maps whose answer is known another way. A cone gives one
 * closed circle of known radius and direction; noise gives many paths, whose points are counted
 * against the neighbouring samples that lie on different sides of the level.
 */
#include "opencv_host/analysis/level_contours.h"

#include "support/pictures.h"

namespace quorle::testing {
namespace {

using host::level_contours;
using host::Path;

TEST(LevelContours, CircleAConeWithTheHighGroundOnTheirRight) {
  const cv::Point2f peak(20.3F, 18.6F);
  cv::Mat1f cone(40, 40);
  cone.forEach([&](float& height, const int* at) {
    // Height is minus the distance to the peak, so level -12.5 is a circle of radius 12.5, which
    // fits inside the 40 by 40 map and has to close.
    height = -host::length_of(cv::Point2f(cv::Point(at[1], at[0])) - peak);
  });
  const std::vector<Path> contours = level_contours(cone, -12.5F);
  ASSERT_EQ(contours.size(), 1);
  const Path& ring = contours.front();
  EXPECT_EQ(ring.front(), ring.back());
  for (std::size_t i = 0; i < ring.size(); ++i) {
    EXPECT_NEAR(host::length_of(ring[i] - peak), 12.5, 0.02);
    EXPECT_GT(host::quarter_turn(host::tangent_at(ring, i)).dot(peak - ring[i]), 0);
  }
}

// Noise is full of saddles.
TEST(LevelContours, PassEveryCrossingOnceAndEndOnlyAtTheEdge) {
  const cv::Mat1f heights = noise(37, 23, CV_32FC1);
  const cv::Mat high = heights > 120;
  // One crossing is a pair of neighbours, side by side or one above the other, of which just one
  // is above 120.
  const int crossings = cv::countNonZero(high.colRange(0, 36) != high.colRange(1, 37)) +
                        cv::countNonZero(high.rowRange(0, 22) != high.rowRange(1, 23));
  const auto on_edge = [](cv::Point2f p) { return p.x == 0 || p.y == 0 || p.x == 36 || p.y == 22; };
  std::size_t passed = 0;
  for (const Path& path : level_contours(heights, 120)) {
    const bool closed = path.front() == path.back();
    EXPECT_TRUE(closed || (on_edge(path.front()) && on_edge(path.back())));
    // A closed path repeats its first point at the end, which would count that crossing twice.
    passed += path.size() - (closed ? 1 : 0);
  }
  EXPECT_EQ(passed, crossings);
}

}  // namespace
}  // namespace quorle::testing
