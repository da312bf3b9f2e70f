#include "opencv_host/analysis/level_contours.h"

#include <array>
#include <cstdint>

namespace quorle::host {
namespace {

// A cell is the square between four pixels, named by the top-left one. Its corners are numbered
// clockwise, and side n runs from corner n to the next.
const std::array<cv::Point, 4> corner_of{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
const std::array<cv::Point, 4> beyond_side{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

class Tracer {
 public:
  Tracer(const cv::Mat1f& heights, float level)
      : heights_(heights),
        level_(level),
        cells_(0, 0, heights.cols - 1, heights.rows - 1),
        entered_(cells_.size(), std::uint8_t{0}) {}

  // Follows the contour that enters the cell by that side, if one does and is not yet known.
  void follow(cv::Point cell, int side, std::vector<Path>& found) {
    if (!high(cell, side) || high(cell, side + 1) || known(cell, side)) return;
    Path& path = found.emplace_back(1, crossing(cell, side));
    while (cells_.contains(cell) && !known(cell, side)) {
      entered_(cell) |= 1 << side;
      const int exit = exit_side(cell, side);
      path.push_back(crossing(cell, exit));
      cell += beyond_side[exit];
      side = (exit + 2) % 4;
    }
    if (cells_.contains(cell)) path.back() = path.front();
  }

 private:
  float height(cv::Point cell, int corner) const { return heights_(cell + corner_of[corner % 4]); }
  bool high(cv::Point cell, int corner) const { return height(cell, corner) > level_; }
  bool known(cv::Point cell, int side) const { return (entered_(cell) >> side & 1) != 0; }

  cv::Point2f crossing(cv::Point cell, int side) const {
    const float share =
        (level_ - height(cell, side)) / (height(cell, side + 1) - height(cell, side));
    const cv::Point2f along = corner_of[(side + 1) % 4] - corner_of[side];
    return cv::Point2f(cell + corner_of[side]) + along * share;
  }

  // At a saddle, the height of the cell's centre decides which corners are joined.
  int exit_side(cv::Point cell, int side) const {
    if (!high(cell, side + 2)) return (side + (high(cell, side + 3) ? 2 : 3)) % 4;
    const float centre =
        (height(cell, 0) + height(cell, 1) + height(cell, 2) + height(cell, 3)) / 4;
    return (side + (high(cell, side + 3) || centre > level_ ? 1 : 3)) % 4;
  }

  const cv::Mat1f& heights_;
  float level_;
  cv::Rect cells_;
  cv::Mat1b entered_;
};

}  // namespace

std::vector<Path> level_contours(const cv::Mat1f& heights, float level) {
  std::vector<Path> found;
  if (heights.cols < 2 || heights.rows < 2) return found;
  Tracer tracer(heights, level);
  const cv::Point last(heights.cols - 2, heights.rows - 2);

  // The open contours come first, so that none is taken up in its middle.
  for (int x = 0; x <= last.x; ++x) {
    tracer.follow({x, 0}, 0, found);
    tracer.follow({x, last.y}, 2, found);
  }
  for (int y = 0; y <= last.y; ++y) {
    tracer.follow({last.x, y}, 1, found);
    tracer.follow({0, y}, 3, found);
  }
  // Every closed one enters some cell from above.
  for (int y = 1; y <= last.y; ++y) {
    const float* row = heights[y];
    for (int x = 0; x <= last.x; ++x) {
      if (row[x] > level && row[x + 1] <= level) tracer.follow({x, y}, 0, found);
    }
  }
  return found;
}

}  // namespace quorle::host
