// The narrow dark marks by which a subject is known: eyes, lips, nostrils, seams. They are smaller
// than a tile or a pane, whose mean colour would lose them.
#pragma once

#include <opencv2/core.hpp>

namespace quorle::host {

// From 0 to 255 as a pixel is darker than the ground on both sides of it, a few pixels away.
cv::Mat1b features_of(const cv::Mat3b& picture);

// The picture with its features bolder and darker, by up to `strength` (0 to 1) of their light.
cv::Mat3b with_features_stressed(const cv::Mat3b& picture, float strength);

}  // namespace quorle::host
