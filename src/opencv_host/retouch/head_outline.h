#pragma once

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

namespace quorle::host {

// A first guess at the head's outline: an egg that fills the head's box but narrows from the cheeks
// down to the chin, a little below the middle of the box's bottom. Hair sticks out of the box at
// the sides and the top, so the egg takes some room there.
struct Outline {
  cv::Point2d centre;
  cv::Point2d half;  // half the width and half the height of the egg

  explicit Outline(cv::Rect2d head);

  cv::Point2d chin() const { return centre + cv::Point2d(0, half.y); }
  // 1 on the egg, less inside, more outside: the distance from the centre, in the egg's size.
  double reach(cv::Point2d p) const;
};

// 255 on the head and 0 off it, with a soft edge between: the head's own outline against what is
// behind it, as far as the photo tells it apart, and the egg where it does not.
cv::Mat1b head_weights(const cv::Mat3b& photo, const Outline& outline);

}  // namespace quorle::host
