// Runs an effect on pixels in memory, with a progress callback.
#include <iostream>

#include <opencv2/core.hpp>

#include "fx.h"
#include "opencv_host/session.h"

int main() {
  cv::Mat photo(480, 640, CV_8UC3);
  // The upper bound is exclusive, so the bytes run from 0 to 255.
  cv::randu(photo, 0, 256);
  cv::Mat result;

  // The callbacks hold `photo` and `result` by reference, so both are declared first and outlive
  // the session.
  const quorle::opencv_host::Session session({
      .load = [&](const std::string& name) -> quorle::opencv_host::Asset {
        // Any other asset name gets an empty picture.
        return {name == "userPhotoSrc" ? photo : cv::Mat()};
      },
      .store = [&](const std::string&, const cv::Mat& picture) { result = picture; },
      .progress = [](double done) { std::cout << static_cast<int>(100 * done) << "% "; },
  });

  try {
    quorle::run("bilateral", {{"intensity", 20.0}, {"iters", 3.0}});
  } catch (const quorle::Error& failure) {
    std::cerr << failure.what() << '\n';
    return 1;
  }
  std::cout << "\nThe result is " << result.cols << " x " << result.rows << '\n';
}
