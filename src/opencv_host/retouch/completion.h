#pragma once

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// Completes the pixels of `fill` in `picture` from patches of the picture itself, coarse to fine
// (Wexler, Shechtman and Irani, 2007). On the coarsest scale, at which the hole is about a patch
// wide, it is filled from its rim inwards; then, at each scale, every patch that touches the hole
// is matched to its most alike patch outside it, and each pixel of the hole becomes the weighted
// vote of the patches that cover it, over a few rounds; a scale's result seeds the next. `hole`
// holds every pixel that is missing, `fill` among them: none of them is copied from, nor trusted.
// Sources are patches wholly where `allowed` is 255, when it is given; near ones, and ones that
// serve no other part of the hole yet, are preferred, and near the rim, unless `allowed` is given,
// ones whose colours follow a smooth fill of the hole that looks `radius` pixels about. Last, the
// filling's colours are evened out to the rim's, and where it is smooth it is laid anew from the
// gradients its patches voted for, which mends the seams where copies meet. Parts of the hole far
// apart are completed apart; while one is, the others near it hold such a smooth guess. Returns the
// pixels of `fill` left as they were, for want of a patch to copy, or an empty matrix if there are
// none.
cv::Mat1b complete_into(cv::Mat3b& picture, const cv::Mat1b& hole, const cv::Mat1b& fill,
                        const cv::Mat1b& allowed, int radius);

}  // namespace quorle::host
