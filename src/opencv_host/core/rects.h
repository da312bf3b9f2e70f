// Rectangles of a picture.
#pragma once

#include <opencv2/core/types.hpp>

namespace quorle::host {

// `box` grown by `margin` pixels on every side, and cut to a picture of `size`.
inline cv::Rect widened(const cv::Rect& box, int margin, cv::Size size) {
  return (box - cv::Point(margin, margin) + cv::Size(2 * margin, 2 * margin)) & cv::Rect({}, size);
}

}  // namespace quorle::host
