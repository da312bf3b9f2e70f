#pragma once

#include <algorithm>

#include <opencv2/core/mat.hpp>

#include "opencv_host/core/parallel.h"

namespace quorle::host {

// Calls `use(index, sample, laplacian)` for the samples of row `y`, with the five-point Laplacian
// of the sample's channel. Edges are replicated.
template <typename Sample, typename Use>
QUORLE_INLINE void for_each_laplacian(const cv::Mat& pixels, int y, Use use) {
  const int step = pixels.channels();
  const int count = pixels.cols * step;
  const Sample* above = pixels.ptr<Sample>(std::max(y - 1, 0));
  const Sample* row = pixels.ptr<Sample>(y);
  const Sample* below = pixels.ptr<Sample>(std::min(y + 1, pixels.rows - 1));
  const auto visit = [&](int i, int left, int right) {
    use(i, row[i], (above[i] + below[i]) + (row[left] + row[right]) - 4 * row[i]);
  };
  for (int i = 0; i < step; ++i) visit(i, i, count > step ? i + step : i);
#pragma GCC ivdep
  for (int i = step; i < count - step; ++i) visit(i, i - step, i + step);
  for (int i = std::max(step, count - step); i < count; ++i) visit(i, i - step, i);
}

}  // namespace quorle::host
