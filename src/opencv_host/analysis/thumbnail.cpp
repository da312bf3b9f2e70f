#include "opencv_host/analysis/thumbnail.h"

#include <vector>

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

constexpr int channels = 3;

// The sums of `height` rows of 8-bit samples, sample by sample.
QUORLE_VECTORISED void add_rows(const cv::Mat& picture, int top, int height, int* __restrict sums) {
  const int length = picture.cols * channels;
  std::fill(sums, sums + length, 0);
  for (int row = top; row < top + height; ++row) {
    const std::uint8_t* __restrict samples = picture.ptr<std::uint8_t>(row);
    for (int i = 0; i < length; ++i) sums[i] += samples[i];
  }
}

// The mean of every square of `factor` pixels a side, rounded to even, with the squares that the
// edge cuts short averaging what they hold: what OpenCV's area resize gives for a whole factor
// other than 2, with the rows of each square summed first instead of every pixel through a table.
cv::Mat area_means(const cv::Mat& picture, int factor) {
  const double shrink = 1.0 / factor;
  cv::Mat means(cv::saturate_cast<int>(picture.rows * shrink),
                cv::saturate_cast<int>(picture.cols * shrink), CV_8UC3);
  const int whole_columns = picture.cols / factor;
  const float per_square = 1.F / static_cast<float>(factor * factor);
  for_each_strip(means.rows, [&](cv::Range rows) {
    std::vector<int> buffer(static_cast<std::size_t>(picture.cols) * channels);
    int* const sums = buffer.data();
    for (int y = rows.start; y < rows.end; ++y) {
      const int top = y * factor;
      const int height = std::min(factor, picture.rows - top);
      add_rows(picture, top, height, sums);
      std::uint8_t* const mean = means.ptr<std::uint8_t>(y);
      for (int x = 0; x < means.cols; ++x) {
        const int left = x * factor;
        const int width = std::min(factor, picture.cols - left);
        const bool whole = height == factor && x < whole_columns;
        const int* column = sums + (left * channels);
        int sum[channels] = {};
        for (int k = 0; k < width * channels; k += channels) {
          sum[0] += column[k];
          sum[1] += column[k + 1];
          sum[2] += column[k + 2];
        }
        for (int c = 0; c < channels; ++c) {
          const auto total = static_cast<float>(sum[c]);
          mean[(x * channels) + c] = cv::saturate_cast<std::uint8_t>(
              whole ? total * per_square : total / static_cast<float>(width * height));
        }
      }
    }
  });
  return means;
}

}  // namespace

// OpenCV's area resize halves a picture quickly by itself, and rounds its halves another way.
Thumbnail::Thumbnail(const cv::Mat& picture, float cell) : picture_size_(picture.size()) {
  const int factor = cvRound(std::clamp<float>(cell, 1, std::min(picture.cols, picture.rows)));
  if (factor == 1) {
    pixels_ = as_colour(picture);
  } else if (factor == 2) {
    cv::resize(as_colour(picture), pixels_, {}, 1.0 / factor, 1.0 / factor, cv::INTER_AREA);
  } else {
    pixels_ = area_means(as_colour(picture), factor);
  }
  cell_ = static_cast<float>(factor);
  per_cell_ = 1 / cell_;
  first_centre_ = cv::Point2f(cell_ - 1, cell_ - 1) / 2;
  last_ = cv::Point(pixels_.cols - 1, pixels_.rows - 1);
}

}  // namespace quorle::host
