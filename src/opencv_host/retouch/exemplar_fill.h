#pragma once

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// The photo with the `hole` (255 where it is to be filled) filled by patches copied from the rest
// of the photo, so that its texture carries on into the hole. Empty when the photo keeps no whole
// patch to copy from.
cv::Mat exemplar_filled(const cv::Mat3b& photo, const cv::Mat1b& hole);

}  // namespace quorle::host
