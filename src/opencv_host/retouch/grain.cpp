#include "opencv_host/retouch/grain.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "opencv_host/core/parallel.h"
#include "opencv_host/retouch/cells.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host::completion {
namespace {

// How far the grain is judged about each pixel: cells of this many pixels, spread by a Gaussian of
// `judged_sigma` cells.
constexpr int grain_cell = 4;
constexpr double judged_sigma = 1.5;

// A pixel less the mean of the 5 x 5 about it, weighted as in a Gaussian of one pixel; the
// picture's edge is carried on beyond it.
cv::Vec3f grain_at(const cv::Mat4b& picture, int x, int y) {
  constexpr std::array<float, 5> weights = {0.05448868F, 0.24420135F, 0.40261996F, 0.24420135F,
                                            0.05448868F};
  cv::Vec3f mean(0, 0, 0);
  for (int dy = -2; dy <= 2; ++dy) {
    const cv::Vec4b* row = picture.ptr<cv::Vec4b>(std::clamp(y + dy, 0, picture.rows - 1));
    for (int dx = -2; dx <= 2; ++dx) {
      const cv::Vec4b& colour = row[std::clamp(x + dx, 0, picture.cols - 1)];
      mean += weights[dy + 2] * weights[dx + 2] * cv::Vec3f(colour[0], colour[1], colour[2]);
    }
  }
  const cv::Vec4b& colour = picture(y, x);
  return cv::Vec3f(colour[0], colour[1], colour[2]) - mean;
}

// About each cell of the field's box: the filling's grain and its sources' grain, each as the sum
// of its squares.
cv::Mat4f grain_sums(const Scale& scale, const Field& field) {
  const cv::Rect box = field.box;
  const cv::Mat1b hole = scale.hole(box);
  cv::Mat4f cells = cv::Mat4f::zeros((box.height + grain_cell - 1) / grain_cell,
                                     (box.width + grain_cell - 1) / grain_cell);
  for_each_row(cells.rows, [&](int row) {
    const int last = std::min((row + 1) * grain_cell, box.height);
    for (int y = row * grain_cell; y < last; ++y) {
      for (int x = 0; x < box.width; ++x) {
        if (hole(y, x) == 0 || field.targets(y, x) == 0) continue;
        const cv::Point source = point_of(field.sources(y, x));
        const cv::Vec3f own = grain_at(scale.picture, x + box.x, y + box.y);
        const cv::Vec3f copied = grain_at(scale.picture, source.x, source.y);
        cells(row, x / grain_cell) += cv::Vec4f(own.dot(own), copied.dot(copied), 0, 0);
      }
    }
  });
  return gaussian(cells, judged_sigma);
}

}  // namespace

void restore_grain(Scale& scale, const Field& field, double kept) {
  const cv::Rect box = field.box;
  const cv::Mat1b hole = scale.hole(box);
  const cv::Mat4f sums = grain_sums(scale, field);
  // Each source lies wholly where the photo is known, so its grain is read from pixels that the
  // loop does not change.
  for_each_row(box.height, [&](int y) {
    for (int x = 0; x < box.width; ++x) {
      if (hole(y, x) == 0 || field.targets(y, x) == 0) continue;
      const cv::Vec4f sum = between(sums, x, y, grain_cell);
      if (sum[1] <= 0) continue;
      // The grains of the filling and of a copy are about as unlike as two of the photo's: their
      // strengths add as squares.
      const double missing = kept * kept - sum[0] / sum[1];
      if (missing <= 0) continue;
      const auto share = static_cast<float>(std::sqrt(missing));
      const cv::Point source = point_of(field.sources(y, x));
      const cv::Vec3f grain = share * grain_at(scale.picture, source.x, source.y);
      cv::Vec4b& pixel = scale.picture(y + box.y, x + box.x);
      for (int c = 0; c < 3; ++c) pixel[c] = cv::saturate_cast<uchar>(pixel[c] + grain[c]);
    }
  });
}

}  // namespace quorle::host::completion
