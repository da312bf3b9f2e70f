/*
 * Fades a picture's alpha towards its four sides by multiplying it with one weight for the column
 * and one for the row, both computed beforehand.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "host/warp.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

std::vector<float> arch(int length, double exponent) {
  std::vector<float> weights;
  for (int i = 0; i < length; ++i) {
    // The half keeps the sine above zero at both ends. For a length of 4 and an exponent of 1 the
    // weights are 0.38, 0.92, 0.92, 0.38.
    weights.push_back(
        static_cast<float>(std::pow(std::sin(std::numbers::pi * (i + 0.5) / length), exponent)));
  }
  return weights;
}

}  // namespace

void mask_square(Image source, Image destination, double fade) {
  const Call call("mask_square");
  // A fade of 0 or less gives exponent 0, so every weight is 1.
  const double exponent = std::log1p(std::max(call.finite("fade", fade), 0.0)) / 2;
  const cv::Mat pixels = with_channels(call.read(source), 4);
  const std::vector<float> across = arch(pixels.cols, exponent);
  const std::vector<float> down = arch(pixels.rows, exponent);
  cv::Mat faded(pixels.size(), pixels.type());
  for_each_row(pixels.rows, [&](int y) {
    cv::Mat_<cv::Vec4f> row;
    pixels.row(y).convertTo(row, CV_32F);
    for (int x = 0; x < row.cols; ++x) row(x)[3] *= across[x] * down[y];
    row.convertTo(faded.row(y), faded.depth());
  });
  call.write(destination, faded);
}

}  // namespace quorle::host
