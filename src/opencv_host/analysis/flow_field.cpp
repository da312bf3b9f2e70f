#include "opencv_host/analysis/flow_field.h"

#include "opencv_host/core/noise.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/drawing/curves.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// In grains.
constexpr float near_reach = 1;
constexpr float far_reach = 6;
constexpr float swirl_size = 24;

constexpr float far_weight = 0.7F;

// Directions are averaged with their angles doubled, so that opposite ones add up.
cv::Point2f doubled(cv::Point2f v) { return {v.x * v.x - v.y * v.y, 2 * v.x * v.y}; }

cv::Point2f halved(cv::Point2f v) {
  const float length = length_of(v);
  return unit(v.x >= 0 ? cv::Point2f(length + v.x, v.y) : cv::Point2f(v.y, length - v.x));
}

// Along the level lines of smooth noise, with a drift that opens most of their loops.
cv::Point2f swirl_at(cv::Point2f at) {
  constexpr float step = 0.2F;
  const float here = smooth_noise(at.x, at.y, 11);
  return unit({smooth_noise(at.x, at.y + step, 11) - here + 0.07F,
               here - smooth_noise(at.x + step, at.y, 11) - 0.04F});
}

}  // namespace

FlowField::FlowField(const cv::Mat& picture, float grain, float calm)
    : reduced_(picture, grain / 2), tangents_(reduced_.pixels().size()), slopes_(tangents_.size()) {
  const float cells = grain / reduced_.cell();
  const cv::Mat3b pixels = gaussian(reduced_.pixels(), 0.35F * cells);
  cv::Mat_<cv::Point2f> edges(pixels.size());
  for_each_row(pixels.rows, [&](int y) {
    const cv::Vec3b* above = pixels[std::max(y - 1, 0)];
    const cv::Vec3b* below = pixels[std::min(y + 1, pixels.rows - 1)];
    for (int x = 0; x < pixels.cols; ++x) {
      const cv::Vec3b& left = pixels(y, std::max(x - 1, 0));
      const cv::Vec3b& right = pixels(y, std::min(x + 1, pixels.cols - 1));
      cv::Point2f sum;
      for (int c = 0; c < 3; ++c) {
        sum += doubled(cv::Point(above[x][c] - below[x][c], right[c] - left[c]));
      }
      // Weighing by the slope, not by its square, lets a soft fold count beside a hard outline.
      const float slope = std::sqrt(length_of(sum) / 12) * cells;
      edges(y, x) = unit(sum) * slope;
      slopes_(y, x) = slope;
    }
  });
  const cv::Mat_<cv::Point2f> near = gaussian(edges, near_reach * cells);
  const cv::Mat_<cv::Point2f> far = gaussian(edges, far_reach * cells);
  const cv::Point2f origin = cv::Point2f(whole_picture(picture.size()).tl()) / reduced_.cell();
  for_each_row(pixels.rows, [&](int y) {
    for (int x = 0; x < pixels.cols; ++x) {
      const cv::Point2f swirl =
          swirl_at((cv::Point2f(cv::Point(x, y)) - origin) / (swirl_size * cells));
      tangents_(y, x) = halved(near(y, x) + far_weight * far(y, x) + calm * doubled(swirl));
    }
  });
}

}  // namespace quorle::host
