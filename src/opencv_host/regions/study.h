// The region renderers plan on a small copy of the photo and draw at its full size. That bounds the
// cost of planning, and gives a large photo the look of a small one, only sharper.
#pragma once

#include <opencv2/core.hpp>

#include "host/segmentation.h"
#include "opencv_host/analysis/outlines.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/noise.h"
#include "opencv_host/drawing/marks.h"

namespace quorle::host {

class Study {
 public:
  // From pixels of any form. `stress` is as for `with_features_stressed`, and acts on `picture`.
  explicit Study(const cv::Mat& pixels, float stress = 0);

  cv::Mat3b photo;    // at full size
  cv::Mat3b picture;  // at the study's size
  float grain;        // the photo's pixels to one of the study's, 1 or more

  // In grains, on the whole picture if the photo is a tile of one: the side of a square with its
  // area, and where the photo lies.
  float side;
  cv::Point2f origin;
  bool is_tile;

  cv::Point2f to_photo(cv::Point2f point) const;
  Path to_photo(Path path) const;
  Outlines to_photo(Outlines outlines) const;

  // The photo's pixels to so many grains.
  float pixels(double grains) const { return static_cast<float>(grains) * grain; }

  // A map of the study's size at that of the photo, smoothly.
  cv::Mat enlarged(const cv::Mat& map) const;

  // The study's pixel that is nearest to a point of it.
  cv::Point pixel_at(cv::Point2f point) const;

  // The graph segmentation, without the slivers that it leaves along soft edges. Neighbours whose
  // colours lie within `alike` levels become one.
  Regions segments(const Call& call, const Segmentation& settings, float alike = 0) const;
};

// The picture with its textures smoothed away, by the domain transform.
cv::Mat3b flattened(const cv::Mat3b& picture, double reach, double range);

inline float share_of(const Call& call, std::string_view name, double value) {
  return static_cast<float>(call.clamped(name, value, 0, 1));
}

// Noise from -1 to 1 for a mark at that place, which stays as it is while the mark moves a little.
inline float chance_at(cv::Point2f place, std::uint32_t seed) {
  return signed_noise(cvRound(place.x / 4), cvRound(place.y / 4), seed);
}

// Fills a ring so that no ground shows between it and its neighbours.
inline void fill_ring(Marks& marks, PathView ring, const cv::Vec3f& colour) {
  marks.polygon(ring, {colour});
  marks.outline(ring, 1, {colour});
}

}  // namespace quorle::host
