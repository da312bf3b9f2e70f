/*
 * Takes one row's slopes from its neighbouring heights, overwriting those of the previous call.
 */
#include "opencv_host/relief/slopes.h"

#include <algorithm>

namespace quorle::host {

void Slopes::find(const cv::Mat1f& heights, int y) {
  const int last = heights.cols - 1;
  const float* above = heights[std::max(y - 1, 0)];
  const float* below = heights[std::min(y + 1, heights.rows - 1)];
  const float* here = heights[y];
  for (int x = 0; x <= last; ++x) down[x] = (below[x] - above[x]) / 2;
  for (int x = 1; x < last; ++x) across[x] = (here[x + 1] - here[x - 1]) / 2;
  // Heights 10 and 14 at the left end give 2; in a single column both ends give 0.
  across[0] = (here[std::min(1, last)] - here[0]) / 2;
  across[last] = (here[last] - here[std::max(last - 1, 0)]) / 2;
}

}  // namespace quorle::host
