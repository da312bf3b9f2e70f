/*
 * Makes the pictures that tests feed in, and measures how far results stray from what is expected.
 * The noise depends only on its arguments, so a failing comparison can be repeated.
 */
#include "support/pictures.h"

#include "cli/stand_ins/sample_picture.h"

namespace quorle::testing {

cv::Mat photo(int width, int height) { return cli::sample_picture({width, height}); }
cv::Mat photo_mask(int width, int height) { return cli::sample_mask({width, height}); }

cv::Mat noise(int width, int height, int type, int seed) {
  cv::Mat pixels(height, width, type);
  // The upper bound is exclusive, so 8-bit noise needs 256 to include 255.
  cv::RNG(seed).fill(pixels, cv::RNG::UNIFORM, 0, pixels.depth() == CV_8U ? 256 : 255);
  return pixels;
}

cv::Mat flat(int width, int height, const cv::Scalar& value, int type) {
  return {height, width, type, value};
}

::testing::AssertionResult alike(const cv::Mat& a, const cv::Mat& b, Tolerance tolerance) {
  // Two empty pictures do not count as alike, so a missing result cannot pass.
  if (a.empty() || a.size() != b.size() || a.type() != b.type()) {
    return ::testing::AssertionFailure()
           << a.size() << ' ' << cv::typeToString(a.type()) << " against " << b.size() << ' '
           << cv::typeToString(b.type());
  }
  cv::Mat difference;
  cv::absdiff(a, b, difference);
  // With one channel, every colour value is a sample of its own, and `minMaxLoc` can report a
  // position. Its x is divided by the channel count later: 7 in a colour picture is column 2.
  difference.reshape(1).convertTo(difference, CV_32F);
  double largest = 0;
  cv::Point where;
  cv::minMaxLoc(difference, nullptr, &largest, nullptr, &where);
  const double beyond =
      cv::countNonZero(difference > tolerance.most) / static_cast<double>(difference.total());
  // NaN compares false with everything and would escape the count, hence the range check. In a 160
  // x 120 colour picture, 576 of 57600 samples may exceed `most`, but none may exceed `all`.
  if (cv::checkRange(difference) && largest <= tolerance.all && beyond <= 0.01)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "they differ by " << largest << " at (" << where.x / a.channels() << ", " << where.y
         << "), and in " << 100 * beyond << "% of the samples by more than " << tolerance.most;
}

double mean_difference(const cv::Mat& a, const cv::Mat& b) {
  return cv::norm(a, b, cv::NORM_L1) / static_cast<double>(a.total() * a.channels());
}

}  // namespace quorle::testing
