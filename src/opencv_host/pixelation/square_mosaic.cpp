/*
 * Lays the photo out as square tiles in their mean colours on black, with optional padding between
 * them. If a line thickness is given, the inside of each tile is painted black again, which leaves
 * only a coloured frame.
 */
#include <cmath>

#include "host/pixelation.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// The rectangle with `margin` pixels taken off each axis, split between its two ends.
cv::Rect shrunk(cv::Rect rect, int margin) {
  // An odd margin takes its extra pixel from the right and bottom: 3 becomes 1 and 2.
  return {rect.x + margin / 2, rect.y + margin / 2, rect.width - margin, rect.height - margin};
}

}  // namespace

void mosaic3(Image source, Image destination, SquareTiles tiles) {
  const Call call("mosaic3");
  const cv::Mat photo = as_colour(call.read(source));
  const double pitch = std::clamp(call.positive("the tile size", tiles.size), 2.0, 1e5);
  const int padding = cvRound(call.clamped("the padding", tiles.padding, 0, std::floor(pitch) - 1));
  const int line = cvCeil(call.clamped("the line thickness", tiles.fill, 0, pitch));

  const cv::Rect whole({}, photo.size());
  const cv::Mat result = filled(photo.size(), CV_8UC3, {});
  const auto paint = [&](cv::Rect rect, const cv::Scalar& colour) {
    if (!rect.empty() && !(rect & whole).empty()) result(rect & whole).setTo(colour);
  };
  // Rounding each edge from its index keeps neighbours flush and stops errors adding up: a pitch
  // of 2.5 gives 0, 2, 5, 8.
  const auto edge = [&](int index) { return cvRound(index * pitch); };
  for_each_index(cvCeil(photo.rows / pitch), [&](int row) {
    // Rounding can push the last row's start onto the picture's end, as with 8 rows at that pitch,
    // so the row is tested too.
    for (int column = 0; edge(column) < photo.cols && edge(row) < photo.rows; ++column) {
      const cv::Rect cell(cv::Point(edge(column), edge(row)),
                          cv::Point(edge(column + 1), edge(row + 1)));
      const cv::Rect tile = shrunk(cell, padding);
      paint(tile, cv::mean(photo(cell & whole)));
      // If the frame uses up the tile, the inner rectangle is empty and the tile stays solid.
      if (line > 0) paint(shrunk(tile, 2 * line), {});
    }
  });
  call.write(destination, result);
}

}  // namespace quorle::host
