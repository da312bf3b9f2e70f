#pragma once

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// The photo with the `hole` (255 where it is to be filled) closed smoothly from its rim inwards by
// Telea's fast marching method (2004), which looks `radius` pixels around each pixel it fills. A
// large hole is closed on a reduced copy and enlarged into it, which keeps the time to a few
// hundredths of a second. Pixels outside the hole keep their values.
cv::Mat3b smoothly_filled(const cv::Mat3b& photo, const cv::Mat1b& hole, int radius);

}  // namespace quorle::host
