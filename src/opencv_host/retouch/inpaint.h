#pragma once

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// What the primitive `inpaint` does, for a `hole` that is 255 where the photo is to be filled and 0
// elsewhere. The result is always a new matrix.
cv::Mat inpainted(const cv::Mat3b& photo, const cv::Mat1b& hole, int radius);

}  // namespace quorle::host
