// The benchmarks, and how their times are told: as ratios to other work timed in the same run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>

namespace quorle::bench {

// The name of the usual yardstick: cv::GaussianBlur of the picture at sigma 3.
inline const std::string unit = "Y";

// One try of the work to time. It gives the seconds that one picture took.
using Work = std::function<double()>;

// Times `call` as one picture.
Work timed(const std::function<void()>& call);

// Adds a benchmark whose time is told as a multiple of the one named `yardstick`. `prepare` is not
// timed, and is called only if the benchmark runs.
void add(const std::string& name, const std::string& yardstick,
         const std::function<Work()>& prepare);

// Adds a benchmark that others are measured against. It runs whatever the filter says, if one of
// them does.
void add_yardstick(const std::string& name, const std::function<void()>& work);

// Most are timed on `picture`; a few also on a 4000 x 3000 one, which is made only if they run.
void add_primitives(const cv::Mat& picture, const std::function<cv::Mat()>& photo_size_picture);
// Each entry styles `frames` as one video, and a figure is what a frame after the first costs.
void add_entries(const std::vector<cv::Mat>& frames);
// Each entry on larger frames, against itself in `add_entries`.
void add_growth(const std::vector<cv::Mat>& larger_frames);

void run_and_report();

}  // namespace quorle::bench
