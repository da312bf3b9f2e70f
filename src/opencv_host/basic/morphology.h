#pragma once

#include <opencv2/core/mat.hpp>

#include "host/morphology.h"

namespace quorle::host {

// What the primitives `erosion` and `dilation` do, for an element that reaches `radius` pixels.
cv::Mat eroded(const cv::Mat& pixels, Element element, int radius);
cv::Mat dilated(const cv::Mat& pixels, Element element, int radius);

}  // namespace quorle::host
