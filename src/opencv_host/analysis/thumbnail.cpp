#include "opencv_host/analysis/thumbnail.h"

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/forms.h"

namespace quorle::host {

// A whole factor takes OpenCV's fast path.
Thumbnail::Thumbnail(const cv::Mat& picture, float cell) : picture_size_(picture.size()) {
  const int factor = cvRound(std::clamp<float>(cell, 1, std::min(picture.cols, picture.rows)));
  if (factor == 1) {
    pixels_ = as_colour(picture);
  } else {
    cv::resize(as_colour(picture), pixels_, {}, 1.0 / factor, 1.0 / factor, cv::INTER_AREA);
  }
  cell_ = static_cast<float>(factor);
  per_cell_ = 1 / cell_;
  first_centre_ = cv::Point2f(cell_ - 1, cell_ - 1) / 2;
  last_ = cv::Point(pixels_.cols - 1, pixels_.rows - 1);
}

}  // namespace quorle::host
