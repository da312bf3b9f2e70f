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

// The grain keeps a drawn or enlarged picture from being easier work than a real photo.
cv::Mat detailed_picture(const std::string& photo_file, cv::Size size) {
  using namespace quorle;
  const cv::Mat picture = photo_file.empty()
                              ? cli::sample_picture(size)
                              : host::resized(host::as_colour(cli::read_picture(photo_file)), size);
  cv::Mat grain(size, CV_16SC3);
  cv::RNG().fill(grain, cv::RNG::NORMAL, 0, 4);
  cv::Mat detailed;
  cv::add(picture, grain, detailed, cv::noArray(), CV_8U);
  return detailed;
}

}  // namespace

int main(int argc, char** argv) try {
  using namespace quorle::bench;
  benchmark::Initialize(&argc, argv);
  constexpr std::string_view photo_option = "--photo=";
  std::string photo_file;
  bool growth = false;
  for (const std::string& word : std::vector<std::string>(argv + 1, argv + argc)) {
    if (word == "--growth") {
      growth = true;
    } else if (word.starts_with(photo_option)) {
      photo_file = word.substr(photo_option.size());
    } else {
      throw std::invalid_argument("unknown option " + word);
    }
  }

  const cv::Mat picture = detailed_picture(photo_file, {1920, 1080});
  add_primitives(picture);
  add_entries(picture);
  if (growth) add_growth(detailed_picture(photo_file, {4000, 3000}));
  run_and_report();
  return 0;
} catch (const std::exception& failure) {
  std::cerr << "bench: " << failure.what() << '\n';
  return 1;
}
