#pragma once

#include <filesystem>
#include <optional>

#include "opencv_host/core/call.h"

namespace quorle::host {

// The box of the face that the cascade (Viola and Jones 2001) finds most surely, if it finds one.
// Fails the call when the file is missing or holds no cascade.
std::optional<cv::Rect2d> find_face(const Call& call, const cv::Mat& photo,
                                    const std::filesystem::path& cascade_file);

}  // namespace quorle::host
