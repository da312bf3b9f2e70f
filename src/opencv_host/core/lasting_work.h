// Work on the pictures that stay the same for a whole run, such as a template's masks.
#pragma once

#include <functional>
#include <string_view>

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// `make()`, which turns `pixels` into a new matrix by `work` at `setting`. Where `pixels` are
// those of an asset that lasts the run, the first result is kept and given again, as every later
// frame would only repeat the work. The result must then be read and never changed.
cv::Mat once_a_run(const cv::Mat& pixels, std::string_view work, cv::Vec2d setting,
                   const std::function<cv::Mat()>& make);

}  // namespace quorle::host
