/*
 * Builds the small working copy of a photo and carries results between its scale and the full one.
 * The constructor fixes the grain first, and the side, origin and reduced picture follow from it.
 * Segmentation then runs on that picture, and paths or maps made there are brought back by
 * `to_photo` and `enlarged`.
 */
#include "opencv_host/regions/study.h"

#include <opencv2/imgproc.hpp>

#include "opencv_host/analysis/graph_segmentation.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/whole_picture.h"
#include "opencv_host/regions/features.h"
#include "opencv_host/smooth/domain_transform.h"

namespace quorle::host {

cv::Mat3b flattened(const cv::Mat3b& picture, double reach, double range) {
  FinePixels pixels = fine_from_colour(picture);
  DomainTransform(pixels, reach, range).filter_by_boxes(pixels);
  return colour_from_fine(pixels);
}

Study::Study(const cv::Mat& pixels, float stress) : photo(as_colour(pixels)) {
  // Grain and side come from the whole picture, not the tile, so that all its tiles are planned at
  // one scale.
  const cv::Rect whole = whole_picture(pixels.size());
  const auto whole_side = static_cast<float>(std::sqrt(1.0 * whole.width * whole.height));
  // Never below 1: a small photo is studied at its own size, not enlarged.
  grain = std::max(1.0F, whole_side / static_cast<float>(study_side));
  side = whole_side / grain;
  origin = -cv::Point2f(whole.tl()) / grain;
  is_tile = whole.size() != pixels.size();
  const auto reduced = [&](int length) { return std::max(1, cvRound(length / grain)); };
  picture = resized(photo, {reduced(photo.cols), reduced(photo.rows)});
  if (stress > 0) picture = with_features_stressed(picture, stress);
}

cv::Point2f Study::to_photo(cv::Point2f point) const {
  // The halves map pixel centres, not corners. With 100 columns studied for 400, column 0 lands at
  // 1.5, the middle of photo columns 0 to 3.
  return {(point.x + 0.5F) * photo.cols / picture.cols - 0.5F,
          (point.y + 0.5F) * photo.rows / picture.rows - 0.5F};
}

Path Study::to_photo(Path path) const {
  for (cv::Point2f& point : path) point = to_photo(point);
  return path;
}

Outlines Study::to_photo(Outlines outlines) const {
  for (Boundary& border : outlines.borders) border.path = to_photo(std::move(border.path));
  for (Ring& ring : outlines.rings) ring.path = to_photo(std::move(ring.path));
  return outlines;
}

cv::Mat Study::enlarged(const cv::Mat& map) const {
  cv::Mat large;
  cv::resize(map, large, photo.size(), 0, 0, cv::INTER_LINEAR);
  return large;
}

cv::Point Study::pixel_at(cv::Point2f point) const {
  return {cvRound(std::clamp<float>(point.x, 0, picture.cols - 1)),
          cvRound(std::clamp<float>(point.y, 0, picture.rows - 1))};
}

Regions Study::segments(const Call& call, const Segmentation& settings, float alike) const {
  const double sigma = call.clamped("sigma_value", settings.sigma, 0, 20);
  const double k = call.clamped("k", settings.k, 0, 1e8);
  const int min_size = cvRound(call.clamped("min_size", settings.min_size, 1, 1e8));
  const Regions regions = segment_graph(picture, sigma, k, min_size);
  // Slivers are removed after the merging, so that they are judged on the final regions.
  return without_slivers(alike > 0 ? merged_where_alike(regions, picture, alike) : regions, picture,
                         1);
}

}  // namespace quorle::host
