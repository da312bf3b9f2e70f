// What a run does to save memory must never show in its pictures.
#include <thread>

#include "runtime/recipe.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

TEST(BlockPool, PicturesKeepTheirPixelsBeyondTheRunAndOnOtherThreads) {
  std::vector<cv::Mat> kept;
  {
    const Workbench bench;
    for (int level = 0; level < 24; ++level) {
      const cv::Mat passing = flat(1024, 700 * (1 + level % 4), cv::Scalar::all(255));
      kept.push_back(flat(1024, 512 * (1 + level % 3), cv::Scalar::all(level), CV_8UC4));
      if (level % 2 == 1) std::jthread([&] { kept.pop_back(); }).join();
    }
  }
  for (int level = 0; const cv::Mat& picture : kept) {
    EXPECT_EQ(cv::countNonZero(picture.reshape(1) != level), 0) << level;
    level += 2;
  }
}

}  // namespace
}  // namespace quorle::testing
