#pragma once

#include <opencv2/core/types.hpp>

namespace quorle::host {

// The picture that an image of this size is part of, in the image's coordinates: the image itself,
// unless it is the current tile. Only the run's thread knows; do not ask inside a parallel loop.
cv::Rect whole_picture(cv::Size image);

}  // namespace quorle::host
