#include "opencv_host/retouch/palette.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "opencv_host/basic/morphology.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/core/rects.h"

namespace quorle::host::completion {
namespace {

// Colours are told apart in boxes of this many levels a side.
constexpr int box_bits = 4;
constexpr int box_side = 1 << box_bits;
constexpr int boxes = 256 / box_side;
constexpr int all_boxes = boxes * boxes * boxes;
using Boxes = std::bitset<all_boxes>;

int box_of(const cv::Vec4b& colour) {
  return ((colour[0] >> box_bits) * boxes + (colour[1] >> box_bits)) * boxes +
         (colour[2] >> box_bits);
}

// The squared distance, in boxes, from each box to the nearest `marked` one, into `distances`, one
// axis at a time (the distance transform of Felzenszwalb and Huttenlocher, 2012, by brute force on
// so few boxes).
void squared_distances(const Boxes& marked, float* distances) {
  constexpr float far = 3.0F * boxes * boxes;
  for (int box = 0; box < all_boxes; ++box) distances[box] = marked[box] ? 0 : far;
  std::array<float, boxes> line{};
  for (const int stride : {1, boxes, boxes * boxes}) {
    for (int first = 0; first < all_boxes; ++first) {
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
}

// The pixels within `reach` of the hole, and the rectangle about the hole that holds them all, in
// which they are set: the rest of the scale, which is most of it, is left alone.
struct Near {
  cv::Rect area;
  cv::Mat1b mask;
};

Near near_hole(const cv::Mat1b& hole, int reach) {
  Near near{widened(cv::boundingRect(hole), reach, hole.size()), cv::Mat1b::zeros(hole.size())};
  // Beyond the rectangle's edge the hole would be as empty as at it.
  dilated(hole(near.area), Element::square, reach).copyTo(near.mask(near.area));
  return near;
}

// At most this many squares, so that the tables of a hole that winds over a whole photo stay
// within a few megabytes.
constexpr double most_squares = 1024;

int side_for(cv::Size size, int side) {
  return std::max(side, static_cast<int>(std::ceil(std::sqrt(size.area() / most_squares))));
}

// The rim, the known pixels within a patch of the hole, gathered square by square with the box of
// each one's colour, and how far every pixel lies from it.
class Rim {
 public:
  Rim(const Scale& finest, int side, cv::Size squares)
      : side_(side), squares_(squares), starts_(squares.area() + 1, 0) {
    Near near = near_hole(finest.hole, patch_side);
    mask_ = near.mask;
    mask_(near.area) &= finest.open(near.area);
    const cv::Rect area = near.area;
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) {
        if (mask_(y, x) != 0) ++starts_[square_of(x, y) + 1];
      }
    }
    for (int i = 0; i < squares.area(); ++i) starts_[i + 1] += starts_[i];
    pixels_.resize(starts_.back());
    std::vector<int> filled(starts_.begin(), starts_.end() - 1);
    for (int y = area.y; y < area.y + area.height; ++y) {
      const cv::Vec4b* colours = finest.picture.ptr<cv::Vec4b>(y);
      for (int x = area.x; x < area.x + area.width; ++x) {
        if (mask_(y, x) != 0) pixels_[filled[square_of(x, y)]++] = {{x, y}, box_of(colours[x])};
      }
    }
    if (!pixels_.empty())
      cv::distanceTransform(~mask_, from_rim_, cv::DIST_L2, cv::DIST_MASK_PRECISE);
  }

  bool empty() const { return pixels_.empty(); }

  // The boxes of the rim's colours within a square's width of the rim pixel nearest the centre of
  // `square`.
  Boxes near(cv::Point square) const {
    const cv::Point centre(std::min(square.x * side_ + side_ / 2, mask_.cols - 1),
                           std::min(square.y * side_ + side_ / 2, mask_.rows - 1));
    const float reach = from_rim_(centre) + static_cast<float>(side_);
    const int squares_reach = static_cast<int>(std::ceil(reach / static_cast<float>(side_)));
    Boxes seen;
    for (int row = std::max(0, square.y - squares_reach);
         row <= std::min(squares_.height - 1, square.y + squares_reach); ++row) {
      for (int column = std::max(0, square.x - squares_reach);
           column <= std::min(squares_.width - 1, square.x + squares_reach); ++column) {
        const int there = row * squares_.width + column;
        for (int i = starts_[there]; i < starts_[there + 1]; ++i) {
          const cv::Point apart = pixels_[i].place - centre;
          if (static_cast<float>(apart.dot(apart)) <= reach * reach) seen.set(pixels_[i].box);
        }
      }
    }
    return seen;
  }

 private:
  int square_of(int x, int y) const { return y / side_ * squares_.width + x / side_; }

  struct Pixel {
    cv::Point place;
    int box;
  };
  int side_;
  cv::Size squares_;
  cv::Mat1b mask_;
  std::vector<int> starts_;  // those of square i are `pixels_[starts_[i]]` up to `starts_[i + 1]`
  std::vector<Pixel> pixels_;
  cv::Mat1f from_rim_;
};

}  // namespace

Palette::Palette(const Scale& finest, int least_side, float tolerance, float weight)
    : side_(side_for(finest.picture.size(), least_side)),
      squares_((finest.picture.cols + side_ - 1) / side_,
               (finest.picture.rows + side_ - 1) / side_),
      first_cost_(squares_.area(), -1) {
  const Rim rim(finest, side_, squares_);
  if (rim.empty()) return;
  // The squares that hold a target get a table.
  const Near targets = near_hole(finest.hole, patch_half);
  const cv::Rect area = targets.area;
  int tables = 0;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      int& first = first_cost_[y / side_ * squares_.width + x / side_];
      if (targets.mask(y, x) != 0 && first < 0) first = all_boxes * tables++;
    }
  }
  costs_.resize(static_cast<std::size_t>(all_boxes) * tables);
  for_each_index(squares_.area(), [&](int index) {
    if (first_cost_[index] < 0) return;
    float* costs = costs_.data() + first_cost_[index];
    squared_distances(rim.near({index % squares_.width, index / squares_.width}), costs);
    for (int box = 0; box < all_boxes; ++box) {
      const float beyond = std::max(0.0F, std::sqrt(costs[box]) * box_side - tolerance);
      costs[box] = weight * beyond * beyond;
    }
  });
}

float Palette::cost(cv::Point target, int shrink, const cv::Mat4b& picture,
                    cv::Point source) const {
  const int x = std::clamp(target.x * shrink / side_, 0, squares_.width - 1);
  const int y = std::clamp(target.y * shrink / side_, 0, squares_.height - 1);
  const int first = first_cost_[y * squares_.width + x];
  if (first < 0 || costs_.empty()) return 0;
  const float* costs = costs_.data() + first;
  float sum = 0;
  for (int row = -patch_half; row <= patch_half; ++row) {
    const cv::Vec4b* colours = picture.ptr<cv::Vec4b>(source.y + row) + source.x;
    for (int column = -patch_half; column <= patch_half; ++column)
      sum += costs[box_of(colours[column])];
  }
  return sum;
}

}  // namespace quorle::host::completion
