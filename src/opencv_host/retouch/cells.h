// Sums gathered into square cells of a picture, read back at each of its pixels.
#pragma once

#include <algorithm>

#include <opencv2/core/mat.hpp>

namespace quorle::host::completion {

// The value of `cells`, each `cell` pixels wide, at the pixel x, y, from the four nearest.
inline cv::Vec4f between(const cv::Mat4f& cells, int x, int y, int cell) {
  const float u = std::clamp((static_cast<float>(x) + 0.5F) / static_cast<float>(cell) - 0.5F, 0.0F,
                             static_cast<float>(cells.cols - 1));
  const float v = std::clamp((static_cast<float>(y) + 0.5F) / static_cast<float>(cell) - 0.5F, 0.0F,
                             static_cast<float>(cells.rows - 1));
  const int left = static_cast<int>(u);
  const int top = static_cast<int>(v);
  const int right = std::min(left + 1, cells.cols - 1);
  const int bottom = std::min(top + 1, cells.rows - 1);
  const float across = u - static_cast<float>(left);
  const float down = v - static_cast<float>(top);
  return (1 - down) * ((1 - across) * cells(top, left) + across * cells(top, right)) +
         down * ((1 - across) * cells(bottom, left) + across * cells(bottom, right));
}

}  // namespace quorle::host::completion
