/*
 * Holds a run's pictures back until `commit`: numbered ones wait in pending files, otherwise just
 * the last one stored waits in memory.
 */
#include "cli/output.h"

#include <iomanip>

#include "cli/usage_error.h"

namespace quorle::cli {

Output::Output(const std::string& name) : before_number_(name) {
  if (!is_picture_name(name))
    throw UsageError(concat("the output \"", name, "\" must end in .png, .jpg or .jpeg"));
  for (auto at = name.find('%'); at != std::string::npos && !numbered_;
       at = name.find('%', at + 1)) {
    // There is always a letter further on: the extension.
    const auto end = name.find_first_not_of("0123456789", at + 1);
    const std::string width = name.substr(at + 1, end - at - 1);
    // `a%04d.png` splits into `a`, width 4 and `.png`, so the first file is `a0000.png`. A `%`
    // without a `d`, or with a width over three digits, stays plain text and the search goes on.
    if (name[end] != 'd' || width.size() > 3) continue;
    numbered_ = true;
    digits_ = width.empty() ? 0 : std::stoi(width);
    before_number_ = name.substr(0, at);
    after_number_ = name.substr(end + 1);
  }
}

void Output::store(const cv::Mat& picture) {
  if (numbered_) {
    files_.emplace_back(
        concat(before_number_, std::setfill('0'), std::setw(digits_), files_.size(), after_number_),
        picture);
  } else {
    last_ = picture;
  }
}

// With nothing stored, this writes nothing.
void Output::commit() {
  if (!last_.empty()) write_picture(before_number_, last_);
  for (PendingFile& file : files_) file.commit();
}

}  // namespace quorle::cli
