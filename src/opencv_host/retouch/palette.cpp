#include "opencv_host/retouch/palette.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "opencv_host/basic/morphology.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host::completion {
namespace {

// Colours are told apart in boxes of this many levels a side.
constexpr int box_bits = 4;
constexpr int box_side = 1 << box_bits;
constexpr int boxes = 256 / box_side;

int box_of(const cv::Vec3b& colour) {
  return ((colour[0] >> box_bits) * boxes + (colour[1] >> box_bits)) * boxes +
         (colour[2] >> box_bits);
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

struct RimPixel {
  cv::Point place;
  int box;
};

// The known pixels within a patch of the hole, with the box of their colour.
std::vector<RimPixel> rim_of(const Scale& finest) {
  const cv::Mat1b rim = dilated(finest.hole, Element::square, patch_side) & finest.open;
  std::vector<RimPixel> pixels;
  for (int y = 0; y < rim.rows; ++y) {
    const cv::Vec4b* colours = finest.picture.ptr<cv::Vec4b>(y);
    for (int x = 0; x < rim.cols; ++x) {
      if (rim(y, x) == 0) continue;
      const cv::Vec4b& colour = colours[x];
      pixels.push_back({{x, y}, box_of({colour[0], colour[1], colour[2]})});
    }
  }
  return pixels;
}

}  // namespace

Palette::Palette(const Scale& finest, int side, float tolerance, float weight)
    : side_(side),
      squares_((finest.picture.cols + side - 1) / side, (finest.picture.rows + side - 1) / side),
      costs_(squares_.area()) {
  const std::vector<RimPixel> rim = rim_of(finest);
  if (rim.empty()) return;
  // The squares that hold a target.
  const cv::Mat1b targets = dilated(finest.hole, Element::square, patch_half);
  cv::Mat1b wanted = cv::Mat1b::zeros(squares_);
  for (int y = 0; y < targets.rows; ++y) {
    for (int x = 0; x < targets.cols; ++x) {
      if (targets(y, x) != 0) wanted(y / side, x / side) = 255;
    }
  }
  for_each_index(static_cast<int>(costs_.size()), [&](int index) {
    const int column = index % squares_.width;
    const int row = index / squares_.width;
    if (wanted(row, column) == 0) return;
    const cv::Point2f centre((static_cast<float>(column) + 0.5F) * static_cast<float>(side),
                             (static_cast<float>(row) + 0.5F) * static_cast<float>(side));
    const auto far_from = [&](const RimPixel& pixel) {
      return static_cast<float>(cv::norm(cv::Point2f(pixel.place) - centre));
    };
    float nearest = std::numeric_limits<float>::max();
    for (const RimPixel& pixel : rim) nearest = std::min(nearest, far_from(pixel));
    std::vector<bool> seen(static_cast<std::size_t>(boxes * boxes * boxes), false);
    for (const RimPixel& pixel : rim) {
      if (far_from(pixel) <= nearest + static_cast<float>(side))
        seen[static_cast<std::size_t>(pixel.box)] = true;
    }
    std::vector<float> costs = squared_distances(seen);
    for (float& cost : costs) {
      const float beyond = std::max(0.0F, std::sqrt(cost) * box_side - tolerance);
      cost = weight * beyond * beyond;
    }
    costs_[index] = std::move(costs);
  });
}

float Palette::cost(cv::Point target, int shrink, const cv::Mat4b& picture,
                    cv::Point source) const {
  const int x = std::clamp(target.x * shrink / side_, 0, squares_.width - 1);
  const int y = std::clamp(target.y * shrink / side_, 0, squares_.height - 1);
  const std::vector<float>& costs = costs_[static_cast<std::size_t>(y * squares_.width + x)];
  if (costs.empty()) return 0;
  float sum = 0;
  for (int row = -patch_half; row <= patch_half; ++row) {
    const cv::Vec4b* colours = picture.ptr<cv::Vec4b>(source.y + row) + source.x;
    for (int column = -patch_half; column <= patch_half; ++column) {
      const cv::Vec4b& colour = colours[column];
      sum += costs[static_cast<std::size_t>(box_of({colour[0], colour[1], colour[2]}))];
    }
  }
  return sum;
}

}  // namespace quorle::host::completion
