// What the search for the patches that fill a hole counts on: how unlike two patches are, and how
// many targets use each source.
#include "opencv_host/retouch/patch_field.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace quorle::testing {
namespace {

using host::completion::Field;
using host::completion::patch_half;
using host::completion::patch_side;
using host::completion::Place;
using host::completion::Preferences;
using host::completion::Scale;

// Noise over the full range of every colour, with a hole in the middle.
Scale noisy_scale() {
  const cv::Size size(61, 47);
  Scale scale{.picture = cv::Mat4b(size), .hole = cv::Mat1b::zeros(size)};
  cv::Mat3b colour(size);
  cv::RNG(7).fill(colour, cv::RNG::UNIFORM, 0, 256);
  // The extremes, side by side, where patches differ most.
  colour.rowRange(0, 4).setTo(cv::Scalar::all(255));
  colour.rowRange(0, 4).colRange(0, 30).setTo(cv::Scalar::all(0));
  const cv::Mat planes[] = {colour, cv::Mat::zeros(size, CV_8U)};
  constexpr int pairs[] = {0, 0, 1, 1, 2, 2, 3, 3};
  cv::mixChannels(planes, 2, &scale.picture, 1, pairs, 4);
  scale.hole(cv::Rect(20, 15, 21, 17)).setTo(255);
  scale.open = ~scale.hole;
  return scale;
}

// The sum of squared differences of the patches about `a` and `b`.
double patch_distance(const cv::Mat4b& picture, cv::Point a, cv::Point b) {
  const cv::Point corner(patch_half, patch_half);
  const cv::Size side(patch_side, patch_side);
  return cv::norm(picture(cv::Rect(a - corner, side)), picture(cv::Rect(b - corner, side)),
                  cv::NORM_L2SQR);
}

TEST(PatchField, PricesEachTargetByItsDistanceAndCountsTheUsesOfEverySource) {
  const Scale scale = noisy_scale();
  Field field = host::completion::targets_of(scale);
  const cv::Size size = scale.picture.size();
  // Sources all over the picture, up to its edges, some shared by many targets; the first target
  // copies itself.
  cv::RNG random(11);
  cv::Mat1i centres = cv::Mat1i::zeros(size);
  cv::Point itself(-1, -1);
  for (int y = 0; y < field.box.height; ++y) {
    for (int x = 0; x < field.box.width; ++x) {
      if (field.targets(y, x) == 0) continue;
      cv::Point source(random.uniform(patch_half, size.width - patch_half),
                       random.uniform(patch_half, size.height - patch_half));
      if (itself.x < 0) source = itself = cv::Point(x, y) + field.box.tl();
      if (random.uniform(0, 4) == 0) source = {patch_half, size.height - 1 - patch_half};
      field.sources(y, x) = Place(static_cast<short>(source.x), static_cast<short>(source.y));
      ++centres(source);
    }
  }
  // So far away is every source as near as any other, and none costs for its uses.
  host::completion::price(scale, field, Preferences{.nearness = 1e6, .reuse = 0});

  cv::Mat1f uses;
  cv::boxFilter(cv::Mat1f(centres), uses, -1, {patch_side, patch_side}, {-1, -1}, true,
                cv::BORDER_CONSTANT);
  EXPECT_EQ(cv::countNonZero(uses != field.uses), 0);

  const float floor = field.costs(itself - field.box.tl());
  for (int y = 0; y < field.box.height; ++y) {
    for (int x = 0; x < field.box.width; ++x) {
      if (field.targets(y, x) == 0) continue;
      const cv::Point target = cv::Point(x, y) + field.box.tl();
      const Place source = field.sources(y, x);
      ASSERT_EQ(field.costs(y, x) - floor,
                patch_distance(scale.picture, target, {source[0], source[1]}))
          << "at " << target;
    }
  }
}

}  // namespace
}  // namespace quorle::testing
