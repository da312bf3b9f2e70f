// The picture that the command uses when it is given no photo: a drawn portrait.
#pragma once

#include <string>

#include <opencv2/core/mat.hpp>

namespace quorle::cli {

inline const cv::Size sample_size(800, 600);

// The same drawing at any size, and its subject mask.
cv::Mat sample_picture(cv::Size size = sample_size);
cv::Mat sample_mask(cv::Size size = sample_size);

// Its 68 face landmarks as `points_str` has them: as fractions, or on a picture of `size`.
std::string sample_landmarks(cv::Size2f size = {1, 1});

}  // namespace quorle::cli
