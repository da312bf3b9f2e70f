#include "opencv_host/retouch/palette.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "opencv_host/basic/morphology.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/core/rects.h"

namespace quorle::host::completion {
namespace {

// Colours are told apart in boxes of this many levels a side: near enough, as a box's colours lie
// within 7 levels of its centre.
constexpr int box_side = 8;
constexpr int boxes = 256 / box_side;

int box_of(const cv::Vec3b& colour) {
  return (colour[0] / box_side * boxes + colour[1] / box_side) * boxes + colour[2] / box_side;
}

// The mean colour of the patch about each pixel, or at least about each usable source: the
// guide's means where the scale keeps them.
cv::Mat3b patch_means(const Scale& scale) {
  if (!scale.means.empty()) return scale.means;
  cv::Mat3b colours;
  cv::cvtColor(scale.picture, colours, cv::COLOR_BGRA2BGR);
  cv::blur(colours, colours, {patch_side, patch_side}, {-1, -1}, cv::BORDER_REPLICATE);
  return colours;
}

// The squared distance, in boxes, from each box to the nearest `marked` one, one axis at a time
// (the distance transform of Felzenszwalb and Huttenlocher, 2012, by brute force on so few boxes).
std::vector<float> squared_distances(const std::vector<bool>& marked) {
  constexpr float far = 3.0F * boxes * boxes;
  std::vector<float> distances(marked.size());
  for (std::size_t box = 0; box < marked.size(); ++box) distances[box] = marked[box] ? 0 : far;
  std::vector<float> line(boxes);
  for (const int stride : {1, boxes, boxes * boxes}) {
    for (int first = 0; first < boxes * boxes * boxes; ++first) {
      // The first box of each line along this axis.
      if (first / stride % boxes != 0) continue;
      for (int i = 0; i < boxes; ++i) line[i] = distances[first + i * stride];
      for (int i = 0; i < boxes; ++i) {
        float nearest = far;
        for (int j = 0; j < boxes; ++j) {
          nearest = std::min(nearest, line[j] + static_cast<float>((i - j) * (i - j)));
        }
        distances[first + i * stride] = nearest;
      }
    }
  }
  return distances;
}

}  // namespace

Palette::Palette(const Scale& finest, float tolerance, float weight) {
  // The usable patches within a patch of the hole.
  const cv::Rect near = widened(cv::boundingRect(finest.hole), patch_side, finest.hole.size());
  const cv::Mat1b rim =
      dilated(finest.hole(near), Element::square, patch_side) & finest.usable(near);
  const cv::Mat3b means = patch_means(finest)(near);
  std::vector<bool> seen(static_cast<std::size_t>(boxes * boxes * boxes), false);
  bool any = false;
  for (int y = 0; y < rim.rows; ++y) {
    for (int x = 0; x < rim.cols; ++x) {
      if (rim(y, x) == 0) continue;
      seen[static_cast<std::size_t>(box_of(means(y, x)))] = true;
      any = true;
    }
  }
  if (!any) return;
  costs_ = squared_distances(seen);
  for (float& cost : costs_) {
    const float beyond = std::max(0.0F, std::sqrt(cost) * box_side - tolerance);
    cost = weight * patch_side * patch_side * beyond * beyond;
  }
}

cv::Mat1f Palette::strangeness(const Scale& scale) const {
  cv::Mat1f strangeness = cv::Mat1f::zeros(scale.picture.size());
  if (costs_.empty()) return strangeness;
  const cv::Mat3b means = patch_means(scale);
  for_each_row(means.rows, [&](int y) {
    for (int x = 0; x < means.cols; ++x) {
      if (scale.usable(y, x) != 0)
        strangeness(y, x) = costs_[static_cast<std::size_t>(box_of(means(y, x)))];
    }
  });
  return strangeness;
}

}  // namespace quorle::host::completion
