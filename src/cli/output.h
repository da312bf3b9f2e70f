#pragma once

#include <deque>
#include <string>

#include "cli/files/picture_file.h"

namespace quorle::cli {

// Where a run's pictures go. A name with %d or %04d numbers them from 0; any other keeps the last.
// No file appears or changes before `commit`.
class Output {
 public:
  explicit Output(const std::string& name);

  bool numbered() const { return numbered_; }
  void store(const cv::Mat& picture);
  void commit();

 private:
  std::string before_number_;
  std::string after_number_;
  bool numbered_ = false;
  int digits_ = 0;
  std::deque<PendingFile> files_;
  cv::Mat last_;
};

}  // namespace quorle::cli
