#pragma once

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// The photo with the `hole` (255 where it is to be filled) completed from patches of the photo
// itself, coarse to fine (Wexler, Shechtman and Irani, 2007): at each scale every patch that
// touches the hole is matched to its most alike patch outside it, and each pixel of the hole
// becomes the weighted vote of the patches that cover it, over a few rounds; a scale's result
// seeds the next. Sources are patches wholly where `allowed` is 255, when it is given; near ones,
// and ones that serve no other part of the hole yet, are preferred. The coarsest scale starts
// from a smooth filling, which looks `radius` pixels about. Empty when no patch may be copied.
cv::Mat3b completed(const cv::Mat3b& photo, const cv::Mat1b& hole, const cv::Mat1b& allowed,
                    int radius);

}  // namespace quorle::host
