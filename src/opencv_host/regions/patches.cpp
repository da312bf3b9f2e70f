/*
 * Answers for the mean and spread of a rectangle from running sums, built once and then only read,
 * so the cost does not grow with the rectangle.
 */
#include "opencv_host/regions/patches.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/parallel.h"

namespace quorle::host {

// The sums along each row first, on all cores, and then down each column, a band of columns to a
// core. Each sum is the one that a single pass would make.
Patches::Patches(const cv::Mat3b& picture)
    : sums_(picture.rows + 1, picture.cols + 1, cv::Vec4d()) {
  for_each_row(picture.rows, [&](int y) {
    cv::Vec4d along;
    for (int x = 0; x < picture.cols; ++x) {
      const cv::Vec3d colour = picture(y, x);
      along += cv::Vec4d(colour[0], colour[1], colour[2], colour.dot(colour));
      sums_(y + 1, x + 1) = along;
    }
  });
  // Bands share no column, so threads never write the same sum. Row 1 is already complete, as row
  // 0 is all zeros; the row pass must have ended first.
  constexpr int band = 64;
  for_each_index((picture.cols + band - 1) / band, [&](int index) {
    const int end = std::min((index + 1) * band, picture.cols) + 1;
    for (int y = 2; y <= picture.rows; ++y) {
      for (int x = index * band + 1; x < end; ++x) sums_(y, x) = sums_(y - 1, x) + sums_(y, x);
    }
  });
}

Patches::Patch Patches::in(cv::Rect rect) const {
  const cv::Point end = rect.br();
  const cv::Vec4d means =
      (sums_(end) + sums_(rect.tl()) - sums_(rect.y, end.x) - sums_(end.y, rect.x)) / rect.area();
  const cv::Vec3d mean(means[0], means[1], means[2]);
  // Mean square less squared mean; rounding can take it just below zero on flat ground.
  return {mean, static_cast<float>(std::max(means[3] - mean.dot(mean), 0.0))};
}

Patches::Patch Patches::around(cv::Point2f centre, float side) const {
  const auto span = [&](float middle, int length) {
    // Pixel centres lie on whole numbers, so the half moves to pixel edges: middle 10 and side 3
    // give pixels 9 to 11.
    const int first = std::clamp(cvRound(middle + 0.5F - side / 2), 0, length - 1);
    return cv::Range(first, std::clamp(cvRound(middle + 0.5F + side / 2), first + 1, length));
  };
  const cv::Range across = span(centre.x, sums_.cols - 1);
  const cv::Range down = span(centre.y, sums_.rows - 1);
  return in({across.start, down.start, across.size(), down.size()});
}

double otsu_level(const cv::Mat1b& samples) {
  cv::Mat divided;
  return cv::threshold(samples, divided, 0, 255, cv::THRESH_OTSU);
}

}  // namespace quorle::host
