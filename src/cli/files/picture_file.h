// Reading and writing picture files. Every failure names the file.
#pragma once

#include <filesystem>

#include <opencv2/core/mat.hpp>

#include "opencv_host/session.h"

namespace quorle::cli {

// Whether the name ends in .png, .jpg or .jpeg, in either case.
bool is_picture_name(const std::filesystem::path& path);

cv::Mat read_picture(const std::filesystem::path& path,
                     std::int64_t pixel_budget = opencv_host::default_pixel_budget);

// A picture written beside its place, in the format that the name asks for. It takes that place on
// `commit`, and is removed otherwise, so a failure never harms an older file.
class PendingFile {
 public:
  PendingFile(std::filesystem::path path, const cv::Mat& picture);
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile();

  void commit();

 private:
  std::filesystem::path path_;
  std::filesystem::path temporary_;
};

inline void write_picture(const std::filesystem::path& path, const cv::Mat& picture) {
  PendingFile(path, picture).commit();
}

}  // namespace quorle::cli
