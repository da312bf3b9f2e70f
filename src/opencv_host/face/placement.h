// Drawing a sticker once it is known where it goes.
#pragma once

#include <vector>

#include "host/stickers.h"
#include "opencv_host/core/call.h"

namespace quorle::host {

// Axes that are turned with the face.
class FaceAxes {
 public:
  explicit FaceAxes(double degrees);

  cv::Point2d to_face(cv::Point2d p) const { return {p.dot(right_), right_.cross(p)}; }
  cv::Point2d to_picture(cv::Point2d p) const {
    return p.x * right_ + p.y * cv::Point2d(-right_.y, right_.x);
  }

 private:
  cv::Point2d right_;
};

struct StickerPlacement {
  FaceAxes axes;
  // Along those axes: where the sticker's edges go, and where its centre goes. Each quarter of the
  // sticker is stretched on its own.
  cv::Rect2d box;
  cv::Point2d centre;
  double alpha = 1;
  StickerMode mode;
  // An outline on the picture, and the share of the sticker that is removed inside it.
  std::vector<cv::Point2d> opening;
  double cut = 0;
};

void draw_sticker(const Call& call, Image target, Image sticker, const StickerPlacement& placement);

}  // namespace quorle::host
