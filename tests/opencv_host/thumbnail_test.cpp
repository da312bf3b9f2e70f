#include "opencv_host/analysis/thumbnail.h"

#include <opencv2/imgproc.hpp>

#include "support/pictures.h"

namespace quorle::testing {
namespace {

// Many renderers plan on thumbnails, and their pictures must not change with the way that the
// means are taken. Sizes that do not divide leave squares cut short at the edges; the checker of 0
// and 1 makes means that lie halfway between two levels.
TEST(Thumbnail, MeansAsOpenCVsAreaResize) {
  cv::Mat checker(45, 62, CV_8UC3);
  checker.forEach<cv::Vec3b>(
      [](cv::Vec3b& pixel, const int* at) { pixel = cv::Vec3b::all((at[0] + at[1]) % 2); });
  for (const cv::Mat& picture : {noise(101, 47), noise(64, 80, CV_8UC3, 2), checker}) {
    for (const int factor : {2, 3, 4, 5, 7, 10, 14}) {
      cv::Mat expected;
      cv::resize(picture, expected, {}, 1.0 / factor, 1.0 / factor, cv::INTER_AREA);
      const cv::Mat means = host::Thumbnail(picture, static_cast<float>(factor)).pixels();
      ASSERT_EQ(means.size(), expected.size()) << factor;
      EXPECT_EQ(cv::norm(means, expected, cv::NORM_INF), 0) << picture.size() << " by " << factor;
    }
  }
}

}  // namespace
}  // namespace quorle::testing
