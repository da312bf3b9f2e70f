// Graph segmentation, and the outlines and packings that the region renderers are built from.
#include <algorithm>
#include <numeric>
#include <tuple>

#include <opencv2/imgproc.hpp>

#include "opencv_host/analysis/graph_segmentation.h"
#include "opencv_host/analysis/outlines.h"
#include "opencv_host/regions/fitted_cells.h"
#include "opencv_host/regions/packing.h"
#include "support/pictures.h"

namespace quorle::testing {
namespace {

using namespace host;

// The published algorithm with a comparison sort and no union-find, without the blur.
cv::Mat1i plain_segmentation(const cv::Mat3b& picture, int k, int min_size) {
  // Tuples sort by step first, then by the two pixel indices, so equal steps are visited in a
  // fixed order. Rounding to eighths makes such ties common: neighbours that differ by 1 in three
  // channels are 1.732 apart, and 13.86 rounds to 14, a step of 1.75.
  std::vector<std::tuple<double, int, int>> edges;
  const int count = picture.size().area();
  const auto link = [&](int a, int b) {
    edges.emplace_back(std::round(8 * cv::norm(cv::Vec3d(picture(a)) - cv::Vec3d(picture(b)))) / 8,
                       a, b);
  };
  for (int pixel = 0; pixel < count; ++pixel) {
    // The last column has no right neighbour: at width 40, pixel 39 gives 40 % 40 = 0 and must not
    // link to pixel 40, which starts the next row.
    if ((pixel + 1) % picture.cols != 0) link(pixel, pixel + 1);
    if (pixel + picture.cols < count) link(pixel, pixel + picture.cols);
  }
  std::ranges::sort(edges);
  // A label is the index of a pixel and also indexes size and inside. After a merge only the
  // entries of the surviving label are current.
  std::vector<int> label(count);
  std::iota(label.begin(), label.end(), 0);
  std::vector<int> size(count, 1);
  std::vector<double> inside(count);
  // The first pass joins regions whose step is small beside their own variation. The second goes
  // through the same edges again and joins a region still below min_size whatever the step; with
  // min_size 1 it does nothing.
  for (const bool first_pass : {true, false}) {
    for (const auto& [step, from, to] : edges) {
      const int a = label[from];
      const int b = label[to];
      // The allowance k / size shrinks as a region grows: with k = 100 a lone pixel accepts a step
      // of 100, while 50 pixels with an inside of 3 accept only 5.
      const bool similar =
          step <= std::min(inside[a] + 1.0 * k / size[a], inside[b] + 1.0 * k / size[b]);
      if (a == b || !(first_pass ? similar : std::min(size[a], size[b]) < min_size)) continue;
      // Both labels were copied out of the vector above, so rewriting it cannot change the value
      // being searched for.
      std::ranges::replace(label, b, a);
      size[a] += size[b];
      // Steps rise through the first pass, so the latest one is the largest that holds the merged
      // region together.
      inside[a] = step;
    }
  }
  // The test compares label numbers, not just shapes, so the raw pixel indices go through
  // regions_of for their final numbering.
  return regions_of(cv::Mat(label).reshape(1, picture.rows)).labels;
}

TEST(GraphSegmentation, MatchesThePlainAlgorithm) {
  for (const cv::Mat& picture : {photo(40, 140), noise(23, 70), noise(1, 9)}) {
    for (const auto& [k, min_size] : {std::pair(1, 1), {100, 1}, {400, 20}}) {
      const cv::Mat labels = segment_graph(picture, 0, k, min_size).labels;
      EXPECT_EQ(cv::countNonZero(labels != plain_segmentation(picture, k, min_size)), 0)
          << picture.size() << " k " << k;
    }
  }
}

TEST(Regions, LoseSliversAndKeepDarkFeatures) {
  cv::Mat1b grey(30, 40, 100);
  grey.colRange(20, 40) = 220;
  grey.colRange(19, 21) = 200;
  grey(cv::Rect(5, 10, 8, 2)) = 10;
  cv::Mat3b picture;
  cv::cvtColor(grey, picture, cv::COLOR_GRAY2BGR);
  // The strip of 200 is two columns wide and closer to 220 than to 100, so it joins the right. The
  // dark bar is just as thin but keeps its 8 x 2 = 16 pixels as the third region.
  const Regions regions = without_slivers(regions_of(cv::Mat1i(grey)), picture, 2);
  EXPECT_EQ(regions.count, 3);
  EXPECT_EQ(regions.labels(0, 19), regions.labels(0, 39));
  EXPECT_EQ(region_means(regions, picture)[regions.labels(10, 5)].area, 16);
}

TEST(Regions, MergedBelowJoinsSmallRegionsToTheMostAlikeAndKeepsDarkFeatures) {
  cv::Mat1b grey(30, 40, 100);
  grey.colRange(20, 40) = 220;
  grey(cv::Rect(19, 4, 3, 3)) = 130;  // on the border, nearer the left
  grey(cv::Rect(2, 20, 3, 3)) = 170;  // nearer the right, but inside the left
  grey(cv::Rect(30, 20, 3, 3)) = 20;  // an eye: darker than all around it
  grey(cv::Rect(8, 4, 1, 2)) = 20;    // too small even for a feature
  cv::Mat3b picture;
  cv::cvtColor(grey, picture, cv::COLOR_GRAY2BGR);
  // All four patches are below 50 pixels. Labels are read as (row, column), so (5, 21) is a patch
  // pixel that lies on the right half and still has to end up with the left.
  const Regions regions = merged_below(regions_of(cv::Mat1i(grey)), picture, 50);
  EXPECT_EQ(regions.count, 3);
  EXPECT_EQ(regions.labels(5, 21), regions.labels(0, 0));
  EXPECT_EQ(regions.labels(21, 3), regions.labels(0, 0));
  EXPECT_NE(regions.labels(21, 31), regions.labels(0, 39));
  EXPECT_EQ(regions.labels(4, 8), regions.labels(0, 0));
}

// A flat square over a dark one on the left, fine stripes on the right.
TEST(FittedCells, FollowTheEdgesAndAreSmallerAmongDetail) {
  cv::Mat1b grey(300, 400, 120);
  grey(cv::Rect(0, 150, 200, 150)) = 40;
  for (int x = 200; x < 400; x += 5) grey.colRange(x, x + 3) = 230;
  cv::Mat3b picture;
  cv::cvtColor(grey, picture, cv::COLOR_GRAY2BGR);
  const Study study(picture);
  const Regions cells =
      fitted_cells(study, {.largest = 40, .smallest = 8, .compactness = 30, .irregularity = 0.9F});

  std::vector<int> above(cells.count);
  std::vector<int> below(cells.count);
  for (int y = 0; y < 300; ++y) {
    // Columns 190 to 199 are left out, so cells that straddle the start of the stripes are not
    // held against the horizontal edge.
    for (int x = 0; x < 190; ++x) ++(y < 150 ? above : below)[cells.labels(y, x)];
  }
  int astray = 0;
  // The smaller share of a cell is what lies on the wrong side: 300 pixels above and 12 below add
  // 12. The limit is 570 pixels.
  for (int cell = 0; cell < cells.count; ++cell) astray += std::min(above[cell], below[cell]);
  EXPECT_LT(astray, 0.01 * 190 * 300) << "pixels in cells that cross the edge";

  const std::vector<RegionMeans> means = region_means(cells, picture);
  double flat = 0;
  double striped = 0;
  // Both halves have the same area, so more than four times as many cells means cells less than a
  // quarter of the size on average.
  for (const RegionMeans& cell : means) (cell.centre.x < 200 ? flat : striped) += 1;
  EXPECT_GT(striped, 4 * flat);
}

// Two-level noise is full of islands, holes and regions that touch only at a corner.
TEST(Outlines, GiveBackTheRegionsAndListEachBorderOnce) {
  const cv::Mat1i keys = cv::Mat(noise(24, 18, CV_8UC1) > 90);
  cv::Mat1i large;
  cv::resize(keys, large, {}, 8, 8, cv::INTER_NEAREST);
  const Regions regions = regions_of(large);
  const Outlines outlines = outlines_of(regions, 0.3F, Sides::straight);

  // A pixel that no ring contains stays -1, which matches no region.
  cv::Mat1i painted(keys.size(), -1);
  for (const Ring& ring : outlines.rings) {
    painted.forEach([&](int& label, const int* at) {
      // The tested point is the middle of the 8 x 8 block of one key: row 2, column 3 gives (28,
      // 20), well away from cut corners. Later rings paint over earlier ones, so where rings nest
      // the innermost has to come last.
      if (cv::pointPolygonTest(ring.path, cv::Point2f(8 * at[1] + 4, 8 * at[0] + 4), false) > 0)
        label = ring.region;
    });
  }
  EXPECT_EQ(cv::countNonZero(painted != regions_of(keys).labels), 0);

  // Neighbouring pixels with different keys are separated by one unit of border. A border listed
  // twice would push the total to at least 1.7 times this count and fail the upper limit.
  const int cracks =
      cv::countNonZero(large.rowRange(1, large.rows) != large.rowRange(0, large.rows - 1)) +
      cv::countNonZero(large.colRange(1, large.cols) != large.colRange(0, large.cols - 1));
  double length = 0;
  for (const Boundary& border : outlines.borders) length += length_of(border.path);
  EXPECT_LE(length, cracks);
  EXPECT_GT(length, 0.85 * cracks);  // the corners are cut
}

TEST(Outlines, CurvedKeepTheSidesOfARectangleStraight) {
  cv::Mat1i keys(60, 80, 0);
  keys(cv::Rect(10, 12, 50, 30)) = 1;
  const Outlines outlines = outlines_of(regions_of(keys), 1.1F, Sides::curved);
  for (const Ring& ring : outlines.rings) {
    if (ring.region != regions_of(keys).labels(20, 20)) continue;
    float left = 1e9F;
    float right = -1e9F;
    float top = 1e9F;
    float bottom = -1e9F;
    for (const cv::Point2f point : ring.path) {
      left = std::min(left, point.x);
      right = std::max(right, point.x);
      top = std::min(top, point.y);
      bottom = std::max(bottom, point.y);
    }
    EXPECT_NEAR(left, 10, 1);
    EXPECT_NEAR(right - left, 50, 1.5);
    EXPECT_NEAR(bottom - top, 30, 1.5);
  }
}

TEST(Packing, FillsTheAreaWithoutOverlaps) {
  const std::array shapes{Sprite(flat(40, 20, cv::Scalar::all(255)))};
  const cv::Size area(90, 70);
  // The angle grows with x, so neighbouring shapes are turned differently and cannot simply line
  // up in a grid.
  const auto turned = [](cv::Point2f centre, float) { return Pose{.angle = centre.x / 30}; };
  const auto packed = pack(area, shapes, {.smallest = 4, .largest = 30, .density = 6}, turned);
  EXPECT_TRUE(std::ranges::is_sorted(
      packed, std::greater(), [](const Packed& shape) { return shape.placement.size.width; }));

  cv::Mat canvas = cv::Mat::zeros(area, CV_8U);
  Marks marks;
  // One white stamp at half strength leaves about 128 and a second on top about 191, so any level
  // above 150 reveals an overlap. The mean must reach 0.6 of 128, which is 60 percent coverage.
  for (const Packed& shape : packed) marks.stamp(shapes[0], shape.placement, {{}, 0.5F});
  marks.draw_on(canvas);
  EXPECT_GT(cv::mean(canvas)[0], 0.6 * 128);
  EXPECT_EQ(cv::countNonZero(canvas > 150), 0);
}

}  // namespace
}  // namespace quorle::testing
