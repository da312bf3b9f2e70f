// What the sweep and the fuzzers demand of a run on hostile input.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

#include "cli/job.h"
#include "host/error.h"

namespace quorle::testing {

// Small, so that a wild size is refused before it costs time.
inline constexpr std::int64_t hostile_pixel_budget = 2'000'000;

// One line that, after the effect, names a parameter, an asset or a primitive. That shuts out
// whatever OpenCV or the standard library may have thrown.
inline bool names_a_culprit(std::string_view effect, std::string_view message) {
  if (!message.starts_with(concat(effect, ": ")) || message.find('\n') != message.npos)
    return false;
  message.remove_prefix(effect.size() + 2);
  const std::string_view first_word = message.substr(0, message.find(": "));
  const bool primitive =
      first_word.size() < message.size() && std::ranges::all_of(first_word, [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_';
      });
  return primitive || message.find('"') != message.npos;
}

struct Verdict {
  bool refused = false;
  // Empty when the run ended with pictures or with one clear error.
  std::string complaint;
};

inline Verdict judge(cli::Job job) {
  Verdict verdict;
  job.pixel_budget = hostile_pixel_budget;
  job.store = [&](const cv::Mat& picture) {
    if (picture.empty() || picture.depth() != CV_8U)
      verdict.complaint = "it stored no 8-bit picture";
  };
  try {
    cli::run_job(job);
  } catch (const Error& failure) {
    verdict.refused = true;
    if (!names_a_culprit(job.effect, failure.what())) verdict.complaint = failure.what();
  }
  return verdict;
}

}  // namespace quorle::testing
