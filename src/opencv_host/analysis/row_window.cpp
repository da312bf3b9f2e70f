/*
 * Supplies 3 x 3 derivatives with blurred rows made one at a time. Presmoothed either blurs a
 * whole copy at once or leaves a kernel for later, and RowWindow applies that kernel to each new
 * row, first down the columns, then, with the channels split into planes, along the row. Rows must
 * come in order, since each step overwrites the oldest of three.
 */
#include "opencv_host/analysis/row_window.h"

#include <algorithm>

#include "opencv_host/core/forms.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// Rows start on a cache line.
int aligned(int samples) { return static_cast<int>(cv::alignSize(samples, 16)); }

QUORLE_VECTORISED void separate(const float* __restrict pixels, int width, float* __restrict blue,
                                float* __restrict green, float* __restrict red) {
  for (int x = 0; x < width; ++x) {
    blue[x] = pixels[3 * x];
    green[x] = pixels[3 * x + 1];
    red[x] = pixels[3 * x + 2];
  }
}

}  // namespace

RowRing::RowRing(int width, int planes, int margin)
    : width_(width),
      planes_(planes),
      margin_(aligned(margin)),
      samples_(3 * planes, aligned(width) + 2 * margin_) {}

void RowRing::load(int y, const float* pixels, int margin) {
  if (planes_ == 1) {
    std::copy_n(pixels, width_, row(y, 0));
  } else {
    separate(pixels, width_, row(y, 0), row(y, 1), row(y, 2));
  }
  for (int plane = 0; plane < planes_; ++plane) mirror_margins(row(y, plane), width_, 1, margin);
}

Presmoothed::Presmoothed(const cv::Mat& source, double sigma) : pixels(without_alpha(source)) {
  constexpr double widest_by_rows = 6;
  if (sigma > widest_by_rows) {
    pixels = gaussian(as_floats(pixels), sigma);
    sigma = 0;
  }
  kernel = gaussian_kernel(sigma);
}

RowWindow::RowWindow(const Presmoothed& image, int first)
    : image_(image),
      y_(first - 3),
      interleaved_(1, image.pixels.cols * image.pixels.channels()),
      separated_(image.pixels.cols, image.pixels.channels(), radius_of(image.kernel)),
      smoothed_(image.pixels.cols, image.pixels.channels()) {
  // For `first` = 0 these calls make rows -1 and 0 and leave y_ at -1. The caller's first
  // advance() adds row 1, and only then does channel() have all three rows.
  advance();
  advance();
}

void RowWindow::advance() {
  const auto& [pixels, kernel] = image_;
  const int lowest = ++y_ + 1;
  convolve_down(pixels, lowest, kernel, interleaved_[0]);
  // Slot 0 is reused for each row, as only smoothed_ has to remember earlier ones.
  separated_.load(0, interleaved_[0], radius_of(kernel));
  for (int c = 0; c < pixels.channels(); ++c) {
    convolve_along(separated_.row(0, c), pixels.cols, 1, kernel, smoothed_.row(lowest, c));
    mirror_margins(smoothed_.row(lowest, c), pixels.cols, 1, 1);
  }
}

}  // namespace quorle::host
