// Bilinear sampling along a straight line, several times faster than pixel by pixel. A turned
// tiling has sixteen times the photo's pixels or more, and spends its time here.
#pragma once

#include <cstdint>

#include <opencv2/core.hpp>

namespace quorle::host {

inline bool suits_line_sampling(const cv::Mat& source) {
  return source.type() == CV_8UC3 && source.cols > 1 && source.rows > 1;
}

// Writes `count` pixels to `out`, from `first` on, `step` apart. Positions count from the centre of
// the source's first pixel, and the rim is replicated. Good to one level.
void sample_line(const cv::Mat& source, cv::Point2d first, cv::Point2d step, int count,
                 std::uint8_t* out);

}  // namespace quorle::host
