#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>

namespace quorle::host {

using Palette = std::vector<cv::Vec3f>;

// The colours that `quantize` would choose: at most `colours`, which runs from 1 to 1024.
Palette palette_of(const cv::Mat3b& photo, int colours);

// The index of the nearest entry.
int entry_for(const Palette& palette, cv::Vec3f colour);

}  // namespace quorle::host
