#pragma once

#include <algorithm>

#include <opencv2/core/mat.hpp>

#include "opencv_host/core/parallel.h"

namespace quorle::host {

// Calls `use(index, sample, laplacian)` for the `count` samples of `row`, with the five-point
// Laplacian of the sample's channel, whose neighbours lie `step` samples apart and in the rows
// `above` and `below`. Edges are replicated.
template <typename Sample, typename Use>
QUORLE_INLINE void for_each_laplacian(const Sample* above, const Sample* row, const Sample* below,
                                      int step, int count, Use use) {
  const auto visit = [&](int i, int left, int right) {
    use(i, row[i], (above[i] + below[i]) + (row[left] + row[right]) - 4 * row[i]);
  };
  for (int i = 0; i < step; ++i) visit(i, i, count > step ? i + step : i);
#pragma GCC ivdep
  for (int i = step; i < count - step; ++i) visit(i, i - step, i + step);
  for (int i = std::max(step, count - step); i < count; ++i) visit(i, i - step, i);
}

// The same for row `y` of `pixels`.
template <typename Sample, typename Use>
QUORLE_INLINE void for_each_laplacian(const cv::Mat& pixels, int y, Use use) {
  for_each_laplacian<Sample>(pixels.ptr<Sample>(std::max(y - 1, 0)), pixels.ptr<Sample>(y),
                             pixels.ptr<Sample>(std::min(y + 1, pixels.rows - 1)),
                             pixels.channels(), pixels.cols * pixels.channels(), use);
}

}  // namespace quorle::host
