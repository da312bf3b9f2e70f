#pragma once

#include <opencv2/core/mat.hpp>

#include "host/smooth.h"

namespace quorle::host {

// `anisotropic_smooth` on float pixels of 1 or 3 channels that nobody else holds. The settings are
// finite, and the time is above 0.
void diffuse_in_place(cv::Mat& pixels, Diffusion diffusion);

}  // namespace quorle::host
