#pragma once

#include "opencv_host/analysis/regions.h"

namespace quorle::host {

// Efficient graph-based segmentation (Felzenszwalb and Huttenlocher 2004) on the 4-connected grid
// of a picture blurred by `sigma`. Two regions merge while the colour step between them exceeds
// the largest step inside neither by more than `k` over its area; then every region below
// `min_size` pixels joins the neighbour across its smallest step.
Regions segment_graph(const cv::Mat3b& picture, double sigma, double k, int min_size);

}  // namespace quorle::host
