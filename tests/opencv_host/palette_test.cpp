// The colours that a large filling keeps to: those of the rim nearest each part of the hole.
#include "opencv_host/retouch/palette.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace quorle::testing {
namespace {

using host::completion::Palette;
using host::completion::patch_side;
using host::completion::Scale;

// Red on the left, green on the right, with a hole between them and a thin blue line in the red,
// too far from the hole to be part of its rim.
Scale red_and_green() {
  const cv::Size size(320, 100);
  Scale scale{.picture = cv::Mat4b(size, cv::Vec4b(40, 40, 200, 0)),
              .hole = cv::Mat1b::zeros(size),
              .open = cv::Mat1b::zeros(size)};
  scale.picture.colRange(140, 320).setTo(cv::Scalar(40, 190, 40, 0));
  scale.picture.col(30).setTo(cv::Scalar(220, 60, 40, 0));
  scale.hole(cv::Rect(80, 20, 120, 60)).setTo(255);
  scale.open = ~scale.hole;
  cv::erode(scale.open, scale.usable, cv::Mat::ones(patch_side, patch_side, CV_8U), {-1, -1}, 1,
            cv::BORDER_CONSTANT, cv::Scalar(0));
  return scale;
}

TEST(Palette, EachPartOfTheHoleKeepsToTheColoursOfItsOwnRim) {
  const Scale scale = red_and_green();
  const Palette palette(scale, 32, 24, 1);
  const cv::Point red(15, 50);
  const cv::Point green(300, 50);
  const cv::Point blue_line(31, 50);
  const cv::Point by_the_red(84, 50);
  const cv::Point by_the_green(196, 50);
  const auto cost = [&](cv::Point target, cv::Point source, int shrink = 1) {
    return palette.cost(target, shrink, scale.picture, source);
  };
  EXPECT_EQ(cost(by_the_red, red), 0);
  EXPECT_GT(cost(by_the_red, green), 0);
  EXPECT_EQ(cost(by_the_green, green), 0);
  EXPECT_GT(cost(by_the_green, red), 0);
  // One column of a patch is enough: a thin edge of something else costs too.
  EXPECT_GT(cost(by_the_red, blue_line), 0);
  // A coarser scale's targets lie in the same squares at half the place.
  EXPECT_EQ(cost(by_the_green / 2, red, 2), cost(by_the_green, red));
  // Away from the hole nothing is asked.
  EXPECT_EQ(cost({15, 5}, green), 0);
}

}  // namespace
}  // namespace quorle::testing
