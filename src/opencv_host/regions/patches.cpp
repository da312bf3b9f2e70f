#include "opencv_host/regions/patches.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

namespace quorle::host {

Patches::Patches(const cv::Mat3b& picture)
    : sums_(picture.rows + 1, picture.cols + 1, cv::Vec4d()) {
  for (int y = 0; y < picture.rows; ++y) {
    cv::Vec4d along;
    for (int x = 0; x < picture.cols; ++x) {
      const cv::Vec3d colour = picture(y, x);
      along += cv::Vec4d(colour[0], colour[1], colour[2], colour.dot(colour));
      sums_(y + 1, x + 1) = sums_(y, x + 1) + along;
    }
  }
}

Patches::Patch Patches::in(cv::Rect rect) const {
  const cv::Point end = rect.br();
  const cv::Vec4d means =
      (sums_(end) + sums_(rect.tl()) - sums_(rect.y, end.x) - sums_(end.y, rect.x)) / rect.area();
  const cv::Vec3d mean(means[0], means[1], means[2]);
  return {mean, static_cast<float>(std::max(means[3] - mean.dot(mean), 0.0))};
}

Patches::Patch Patches::around(cv::Point2f centre, float side) const {
  const auto span = [&](float middle, int length) {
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
