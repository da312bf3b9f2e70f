#include "opencv_host/drawing/sprite.h"

#include <cmath>
#include <numbers>

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/forms.h"

namespace quorle::host {

// The levels lie half an octave apart, so that the nearest one is sharp enough by itself.
Sprite::Sprite(const cv::Mat& pixels) : size_(pixels.size()) {
  cv::Mat level;
  cv::cvtColor(with_channels(as_bytes(pixels), 4), level, cv::COLOR_RGBA2mRGBA);
  const cv::Scalar mean = cv::mean(level);
  coverage_ = static_cast<float>(mean[3] / 255);
  mean_colour_ = cv::Vec3d(mean[0], mean[1], mean[2]) * (255 / std::max(mean[3], 1e-3));

  // Each level is made from the one an octave above it, which blurs less than a chain of steps.
  cv::Mat octave_above = level;
  for (cv::Size2d size = size_;;) {
    cv::copyMakeBorder(level, levels_.emplace_back(), 1, 1, 1, 1,
                       cv::BORDER_CONSTANT | cv::BORDER_ISOLATED);
    if (level.total() == 1) break;
    size = size / std::numbers::sqrt2;
    cv::Mat smaller;
    cv::resize(octave_above, smaller,
               {std::max(1, cvRound(size.width)), std::max(1, cvRound(size.height))}, 0, 0,
               cv::INTER_AREA);
    octave_above = level;
    level = smaller;
  }
}

const cv::Mat& Sprite::level_for(cv::Size2f stamp) const {
  const float shrink = std::max({size_.width / stamp.width, size_.height / stamp.height, 1.0F});
  const float level = std::min(2 * std::log2(shrink), static_cast<float>(levels_.size() - 1));
  return levels_[static_cast<std::size_t>(level)];
}

}  // namespace quorle::host
