// The region renderers plan on a small copy of the photo and draw at its full size. That bounds the
// cost of planning, and gives a large photo the look of a small one, only sharper.
#pragma once

#include <opencv2/core.hpp>

#include "host/segmentation.h"
#include "opencv_host/analysis/outlines.h"
#include "opencv_host/core/call.h"

namespace quorle::host {

class Study {
 public:
  // From pixels of any form.
  explicit Study(const cv::Mat& pixels);

  cv::Mat3b photo;    // at full size
  cv::Mat3b picture;  // at the study's size
  float grain;        // the photo's pixels to one of the study's, 1 or more

  // The side of a square with the study's area.
  float side() const { return std::sqrt(static_cast<float>(picture.total())); }

  cv::Point2f to_photo(cv::Point2f point) const;
  Path to_photo(Path path) const;
  Outlines to_photo(Outlines outlines) const;

  // A map of the study's size at that of the photo, smoothly.
  cv::Mat enlarged(const cv::Mat& map) const;

  // The study's pixel that is nearest to a point of it.
  cv::Point pixel_at(cv::Point2f point) const;

  // The graph segmentation, without the slivers that it leaves along soft edges.
  Regions segments(const Call& call, const Segmentation& settings) const;
};

}  // namespace quorle::host
