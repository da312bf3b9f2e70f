#pragma once

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// What the primitive `inpaint` does, for a `hole` that is 255 where the photo is to be filled and 0
// elsewhere. The hole is filled with patches from where `sources` is 255, if it is given and
// there are any, else from anywhere; `radius` serves the smooth guesses: of what no patch can
// fill, and of the other parts of the hole while one is completed. The result is always a new
// matrix.
cv::Mat inpainted(const cv::Mat3b& photo, const cv::Mat1b& hole, int radius,
                  const cv::Mat1b& sources = {});

}  // namespace quorle::host
