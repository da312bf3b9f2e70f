/*
 * Times the primitives and entries on pictures made here, either drawn or read from a photo. The
 * command line is read first, then the frames are made and the benchmarks registered, and only
 * then does run_and_report get called. The primitives get the first frame, the entries the whole
 * video, and --growth adds the entries once more on 4000 x 3000 frames.
 */
#include <iostream>
#include <string_view>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include "cli/files/picture_file.h"
#include "cli/stand_ins/sample_picture.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/core/forms.h"
#include "suite.h"

namespace {

using namespace quorle;

// The grain keeps a drawn or enlarged picture from being easier work than a real photo, and its
// seed makes each frame of a video differ from the one before, as a filmed one does.
cv::Mat detailed_picture(const cv::Mat& picture, std::uint64_t seed) {
  // Signed 16 bits keep the negative half of the noise; cv::add then saturates to 8 bits, so 254 +
  // 6 gives 255 and does not wrap to 4.
  cv::Mat grain(picture.size(), CV_16SC3);
  cv::RNG(seed).fill(grain, cv::RNG::NORMAL, 0, 4);
  cv::Mat detailed;
  cv::add(picture, grain, detailed, cv::noArray(), CV_8U);
  return detailed;
}

std::vector<cv::Mat> video(const std::string& photo_file, cv::Size size, int frames) {
  const cv::Mat picture = photo_file.empty()
                              ? cli::sample_picture(size)
                              : host::resized(host::as_colour(cli::read_picture(photo_file)), size);
  std::vector<cv::Mat> video;
  for (int frame = 0; frame < frames; ++frame)
    video.push_back(detailed_picture(picture, 0xffffffff + frame));
  return video;
}

struct Options {
  std::string photo_file;
  bool growth = false;
  int frames = 5;
  // Entry names, or patterns for them; with any, only those entries run.
  std::vector<std::string> entries;
};

// Expects words already rid of the benchmark library's own flags, since an unknown word with a
// leading dash throws.
Options read_options(const std::vector<std::string>& words) {
  constexpr std::string_view photo_option = "--photo=";
  constexpr std::string_view frames_option = "--frames=";
  Options options;
  for (const std::string& word : words) {
    if (word == "--growth") {
      options.growth = true;
    } else if (word.starts_with(photo_option)) {
      options.photo_file = word.substr(photo_option.size());
    } else if (word.starts_with(frames_option)) {
      options.frames = std::stoi(word.substr(frames_option.size()));
      // An entry's cost is taken from the frames after the first, so one frame would leave nothing
      // to measure.
      if (options.frames < 2) throw std::invalid_argument("a video needs at least 2 frames");
    } else if (word.starts_with("-")) {
      throw std::invalid_argument("unknown option " + word);
    } else {
      options.entries.push_back(word);
    }
  }
  return options;
}

// Benchmarks are named like "entry/NAME/iterations:1/manual_time".
std::string filter_for(const std::vector<std::string>& entries) {
  std::string names;
  for (const std::string& entry : entries) names += (names.empty() ? "" : "|") + entry;
  // For "a" and "b" this gives "^(entry|growth)/(a|b)/"; the closing slash stops a name from
  // matching longer ones that begin with it, and primitives no longer match.
  return "^(entry|growth)/(" + names + ")/";
}

}  // namespace

int main(int argc, char** argv) try {
  using namespace quorle::bench;
  // Takes the library's flags out of argv and lowers argc, so it has to come before read_options.
  benchmark::Initialize(&argc, argv);
  const Options options = read_options({argv + 1, argv + argc});
  if (!options.entries.empty()) benchmark::SetBenchmarkFilter(filter_for(options.entries));

  const std::vector<cv::Mat> frames = video(options.photo_file, {1920, 1080}, options.frames);
  // The lambda refers to options, which lives until main ends, and makes the large picture only
  // when called.
  add_primitives(frames.front(), [&options] {
    return video(options.photo_file, {4000, 3000}, 1).front();
  });
  add_entries(frames);
  if (options.growth) add_growth(video(options.photo_file, {4000, 3000}, options.frames));
  run_and_report();
  return 0;
} catch (const std::exception& failure) {
  std::cerr << "bench: " << failure.what() << '\n';
  return 1;
}
