// The benchmarks, and how their times are told: as ratios to other work timed in the same run.
#pragma once

#include <functional>
#include <string>

#include <opencv2/core/mat.hpp>

namespace quorle::bench {

// The name of the usual yardstick: cv::GaussianBlur of the picture at sigma 3.
inline const std::string unit = "Y";

// The work to time. It gives how many pictures it made, and its time is divided by that.
using Work = std::function<int()>;

// Adds a benchmark whose time is told as a multiple of the one named `yardstick`. `prepare` is not
// timed, and is called only if the benchmark runs.
void add(const std::string& name, const std::string& yardstick,
         const std::function<Work()>& prepare);

// Adds a benchmark that others are measured against. It runs whatever the filter says, if one of
// them does.
void add_yardstick(const std::string& name, const std::function<void()>& work);

void add_primitives(const cv::Mat& picture);
void add_entries(const cv::Mat& picture);
// Each entry on a larger picture, against itself in `add_entries`.
void add_growth(const cv::Mat& larger_picture);

void run_and_report();

}  // namespace quorle::bench
