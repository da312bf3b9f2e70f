// Pictures drawn in code for measuring fills: each has a kind of texture or structure that a fill
// must carry on, and each is the same at every run.
#pragma once

#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>

namespace quorle::bench {

struct NamedPicture {
  std::string name;
  cv::Mat3b pixels;
};

// Bricks, slanting stripes, a facade of windows, grass, and a horizon under a sky.
std::vector<NamedPicture> drawn_pictures(cv::Size size);

}  // namespace quorle::bench
