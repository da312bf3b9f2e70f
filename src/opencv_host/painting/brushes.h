#pragma once

#include <cstdint>

#include <opencv2/core/mat.hpp>

#include "host/brushwork.h"

namespace quorle::host {

// One stroke of a built-in brush, from left to right: 8-bit, its light and shade around middle
// grey, its shape in the alpha. Each `variant` is another stroke of the same brush.
cv::Mat brush_stroke(Brush brush, std::uint32_t variant);

}  // namespace quorle::host
