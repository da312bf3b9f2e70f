#pragma once

#include <opencv2/core.hpp>

namespace quorle::host {

// Draws `source` on `canvas`, which has its type, with smooth edges pushed outwards by `bleed`
// pixels. `to_source` takes a point (x, y, 1) of the canvas to (u, v, w), which is the point
// (u / w, v / w) of the source where w is positive, and behind the horizon elsewhere.
void draw_projected(const cv::Mat& source, cv::Mat& canvas, const cv::Matx33d& to_source,
                    double bleed = 0);

}  // namespace quorle::host
