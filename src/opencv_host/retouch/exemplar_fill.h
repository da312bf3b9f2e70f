#pragma once

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// The photo with the `hole` (255 where it is to be filled) filled by patches copied from the rest
// of the photo, so that its texture carries on into the hole; only from where `allowed` is 255,
// when it is given. Empty when the photo keeps no whole patch to copy from there.
cv::Mat exemplar_filled(const cv::Mat3b& photo, const cv::Mat1b& hole, cv::Mat1b allowed = {});

}  // namespace quorle::host
