#pragma once

#include <chrono>
#include <ostream>
#include <string>

namespace quorle::cli {

// A bar on one line of a terminal. It appears only once the work has taken a while, and wipes
// itself away at the end.
class ProgressBar {
 public:
  explicit ProgressBar(std::ostream& terminal) : terminal_(terminal) {}
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  ~ProgressBar() {
    if (percent_ >= 0) terminal_ << "\r\033[K" << std::flush;
  }

  void show(double done) {
    const int percent = static_cast<int>(done * 100);
    if (percent == percent_ || Clock::now() - start_ < patience) return;
    percent_ = percent;
    const auto filled = static_cast<std::size_t>(done * width);
    terminal_ << "\r[" << std::string(filled, '#') << std::string(width - filled, ' ') << "] "
              << percent << '%' << std::flush;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds patience{300};
  static constexpr std::size_t width = 40;

  std::ostream& terminal_;
  Clock::time_point start_ = Clock::now();
  int percent_ = -1;
};

}  // namespace quorle::cli
