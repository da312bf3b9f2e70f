// Pictures to test with, and comparing them.
#pragma once

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

namespace quorle::testing {

// The drawn sample portrait and its subject mask.
cv::Mat photo(int width = 160, int height = 120);
cv::Mat photo_mask(int width = 160, int height = 120);

// Uniform noise from 0 to 255.
cv::Mat noise(int width, int height, int type = CV_8UC3, int seed = 1);

// One value: blue, green, red.
cv::Mat flat(int width, int height, const cv::Scalar& value, int type = CV_8UC3);

// How far two pictures may differ: `most` bounds 99 samples in 100, `all` every one.
struct Tolerance {
  double most = 0;
  double all = most;
};

// Also checks that they have one size and type.
::testing::AssertionResult alike(const cv::Mat& a, const cv::Mat& b, Tolerance tolerance = {});

double mean_difference(const cv::Mat& a, const cv::Mat& b);

}  // namespace quorle::testing
