#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>

#include "opencv_host/drawing/curves.h"

namespace quorle::host {

// The lines along which `heights` crosses `level`, found by marching squares to a fraction of a
// pixel. Each has the higher ground on its right, as seen on the screen. It either runs from one
// edge of the image to another or closes, and then repeats its first point at the end.
std::vector<Path> level_contours(const cv::Mat1f& heights, float level);

}  // namespace quorle::host
