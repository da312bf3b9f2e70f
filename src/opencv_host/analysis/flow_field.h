// The direction that a painter's hand takes, everywhere in a picture.
#pragma once

#include <opencv2/core/mat.hpp>

#include "opencv_host/analysis/thumbnail.h"

namespace quorle::host {

// It runs along the edges where there are any, follows the nearest ones across calm areas, and
// wanders in slow swirls where the picture is flat.
class FlowField {
 public:
  // Forms smaller than about `grain` pixels do not steer it. Where the slope is below `calm`
  // levels per grain, the swirls take over.
  FlowField(const cv::Mat& picture, float grain, float calm = 2);

  // A unit vector. A line has no front or back, so it points either way.
  cv::Point2f tangent_at(cv::Point2f at) const { return tangents_(reduced_.pixel_at(at)); }

  cv::Point2f tangent_towards(cv::Point2f at, cv::Point2f heading) const {
    const cv::Point2f tangent = tangent_at(at);
    return tangent.dot(heading) < 0 ? -tangent : tangent;
  }

  // The slope around here, in levels per grain.
  float slope_at(cv::Point2f at) const { return slopes_(reduced_.pixel_at(at)); }

 private:
  Thumbnail reduced_;
  cv::Mat_<cv::Point2f> tangents_;
  cv::Mat1f slopes_;
};

}  // namespace quorle::host
