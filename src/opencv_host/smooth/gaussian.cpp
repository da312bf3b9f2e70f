/*
 * Blurs pictures with a Gaussian in one of two ways, chosen by sigma. Up to 4.5 pixels, each
 * output row is convolved directly, down the columns first and then along the row. Above that, the
 * picture is averaged onto a coarse float grid, the same convolution adds the blur still lacking
 * there, and a cubic spline brings the grid back to full size. Strips share only tables and
 * finished input, and write separate output rows. GaussianRows hands out the rows of the direct
 * way one by one from its own scratch buffer.
 */
#include "opencv_host/smooth/gaussian.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "host/smooth.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/lasting_work.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/smooth/convolve.h"

namespace quorle::host {
namespace {

// A wider blur is made on a grid of cells, so coarse that sigma spans only `sigma_in_cells`.
constexpr double widest_direct_sigma = 4.5;
constexpr double sigma_in_cells = 1.5;

QUORLE_VECTORISED void store_row(const float* __restrict row, cv::Mat& pixels, int y) {
  const int count = pixels.cols * pixels.channels();
  if (pixels.depth() == CV_32F) {
    std::copy_n(row, count, pixels.ptr<float>(y));
    return;
  }
  // Averages of bytes need no saturation.
  uchar* __restrict out = pixels.ptr(y);
  // Adding a half before the fraction is cut off rounds to the nearest level, as no sample is
  // negative: 99.6 becomes 100.1 and is stored as 100.
  for (int i = 0; i < count; ++i) out[i] = static_cast<uchar>(static_cast<int>(row[i] + 0.5F));
}

// Floats may be differentiated next, which would show the step at the kernel's end.
double reach_for(const cv::Mat& pixels) { return pixels.depth() == CV_8U ? 3 : 4; }

// Row `y` of the blur into `scratch[0]`, by way of `scratch[1]`.
void convolve_row(const cv::Mat& pixels, int y, const HalfKernel& along, const HalfKernel& down,
                  cv::Mat1f& scratch) {
  const int channels = pixels.channels();
  const int margin = radius_of(along);
  // The row starts one margin into the scratch, which leaves room on both sides. The columns must
  // be summed before the mirroring, which fills the margins from finished samples for the pass
  // along the row to read.
  float* row = scratch[1] + margin * channels;
  convolve_down(pixels, y, down, row);
  mirror_margins(row, pixels.cols, channels, margin);
  convolve_along(row, pixels.cols, channels, along, scratch[0]);
}

cv::Mat1f scratch_for(const cv::Mat& pixels, const HalfKernel& along) {
  return cv::Mat1f(2, (pixels.cols + 2 * radius_of(along)) * pixels.channels());
}

cv::Mat convolved(const cv::Mat& pixels, double sigma_x, double sigma_y) {
  const HalfKernel along = gaussian_kernel(sigma_x, reach_for(pixels));
  const HalfKernel down = gaussian_kernel(sigma_y, reach_for(pixels));
  cv::Mat result(pixels.size(), pixels.type());
  for_each_strip(pixels.rows, [&](cv::Range rows) {
    cv::Mat1f scratch = scratch_for(pixels, along);
    for (int y = rows.start; y < rows.end; ++y) {
      convolve_row(pixels, y, along, down, scratch);
      store_row(scratch[0], result, y);
    }
  });
  return result;
}

// One sample of a resampled line: the weighted sum of some samples of the original.
struct Tap {
  int index;
  float weight;
};
using SplineTaps = std::array<Tap, 4>;

// The mean over each of `cells` equal parts of a line.
std::vector<std::vector<Tap>> area_taps(int length, int cells) {
  const double cell = static_cast<double>(length) / cells;
  std::vector<std::vector<Tap>> taps(cells);
  for (int i = 0; i < cells; ++i) {
    const double start = i * cell;
    // Rounding may put the end of the last part just past the line, which would add a tap at index
    // `length`, outside the row.
    const double end = std::min<double>(start + cell, length);
    for (int x = static_cast<int>(start); x < end; ++x) {
      const double covered = std::min(end, x + 1.0) - std::max<double>(start, x);
      // 10 samples in 4 parts make cells of 2.5: the second runs from 2.5 to 5 and takes samples
      // 2, 3 and 4 with weights 0.2, 0.4 and 0.4.
      taps[i].push_back({x, static_cast<float>(covered / cell)});
    }
  }
  return taps;
}

// The cubic B-spline over the cells: unlike straight lines it leaves no creases along the grid.
std::vector<SplineTaps> spline_taps(int length, int cells) {
  std::vector<SplineTaps> taps(length);
  for (int x = 0; x < length; ++x) {
    // Cell centres lie at whole numbers. With 100 pixels and 5 cells, pixel 0 falls at -0.475, so
    // `left` is -1 and `t` is 0.525; a plain cast would give 0 and a negative `t`.
    const double position = (x + 0.5) * cells / length - 0.5;
    const int left = cvFloor(position);
    const auto t = static_cast<float>(position - left);
    const float s = 1 - t;
    taps[x] = {{{mirrored(left - 1, cells), s * s * s / 6},
                {mirrored(left, cells), (4 + t * t * (3 * t - 6)) / 6},
                {mirrored(left + 1, cells), (4 + s * s * (3 * s - 6)) / 6},
                {mirrored(left + 2, cells), t * t * t / 6}}};
  }
  return taps;
}

template <int Channels, typename Taps>
void resample_pixels(const float* row, const std::vector<Taps>& taps, float* out) {
  for (const Taps& pixel : taps) {
    std::array<float, Channels> sum{};
    for (const Tap& tap : pixel) {
      for (int c = 0; c < Channels; ++c) sum[c] += tap.weight * row[tap.index * Channels + c];
    }
    for (const float sample : sum) *out++ = sample;
  }
}

template <typename Taps>
void resample_along(const float* row, int channels, const std::vector<Taps>& taps, float* out) {
  constexpr std::array by_channels{resample_pixels<1, Taps>, resample_pixels<2, Taps>,
                                   resample_pixels<3, Taps>, resample_pixels<4, Taps>};
  // `at` throws for a channel count outside 1 to 4 instead of calling through a stray pointer.
  by_channels.at(channels - 1)(row, taps, out);
}

QUORLE_VECTORISED void add_row(const cv::Mat& pixels, Tap tap, float* __restrict sum) {
  const int count = pixels.cols * pixels.channels();
  if (pixels.depth() == CV_8U) {
    const uchar* row = pixels.ptr(tap.index);
    for (int i = 0; i < count; ++i) sum[i] += tap.weight * static_cast<float>(row[i]);
  } else {
    const auto* row = pixels.ptr<float>(tap.index);
    for (int i = 0; i < count; ++i) sum[i] += tap.weight * row[i];
  }
}

QUORLE_VECTORISED void mix_rows(const cv::Mat1f& rows, SplineTaps taps, float* __restrict out) {
  const float* a = rows[taps[0].index];
  const float* b = rows[taps[1].index];
  const float* c = rows[taps[2].index];
  const float* d = rows[taps[3].index];
  for (int i = 0, count = rows.cols; i < count; ++i) {
    out[i] = taps[0].weight * a[i] + taps[1].weight * b[i] + taps[2].weight * c[i] +
             taps[3].weight * d[i];
  }
}

cv::Mat shrunk(const cv::Mat& pixels, cv::Size grid) {
  const auto along = area_taps(pixels.cols, grid.width);
  const auto down = area_taps(pixels.rows, grid.height);
  cv::Mat cells(grid, CV_32FC(pixels.channels()));
  for_each_index(grid.height, [&](int y) {
    // `add_row` only adds, so the sum must start from zeros for each row of cells, as a new vector
    // does.
    std::vector<float> sum(static_cast<std::size_t>(pixels.cols) * pixels.channels());
    for (const Tap& tap : down[y]) add_row(pixels, tap, sum.data());
    resample_along(sum.data(), pixels.channels(), along, cells.ptr<float>(y));
  });
  return cells;
}

cv::Mat enlarged(const cv::Mat& cells, cv::Size size, int type) {
  const auto along = spline_taps(size.width, cells.cols);
  const auto down = spline_taps(size.height, cells.rows);
  cv::Mat1f widened(cells.rows, size.width * cells.channels());
  for_each_index(cells.rows, [&](int y) {
    resample_along(cells.ptr<float>(y), cells.channels(), along, widened[y]);
  });
  cv::Mat result(size, type);
  for_each_strip(size.height, [&](cv::Range rows) {
    cv::Mat1f row(1, widened.cols);
    for (int y = rows.start; y < rows.end; ++y) {
      mix_rows(widened, down[y], row[0]);
      store_row(row[0], result, y);
    }
  });
  return result;
}

int cells_along(int length, double sigma) {
  return std::max(1, cvCeil(length * sigma_in_cells / sigma));
}

// What is left of `sigma` for the grid, in cells, after the mean's and the spline's own blur.
double remaining_sigma(int length, int cells, double sigma) {
  // In cells, the mean over one cell has a variance of 1/12 and the cubic B-spline one of 4/12.
  // Variances of successive blurs add up, so these are taken off the square of the sigma wanted.
  constexpr double resampling_variance = 1.0 / 12 + 1.0 / 3;
  // A single cell has no neighbours to mix with, and its sigma in cells would grow without limit
  // as `sigma` does, and the kernel with it.
  if (cells == 1) return 0;
  const double in_cells = sigma * cells / length;
  // The cell count is rounded up, which keeps `in_cells` at about 1.5 or more and the difference
  // well above 0. For 1000 pixels and a sigma of 30 there are 50 cells, and sqrt(2.25 - 0.417)
  // leaves about 1.35.
  return std::sqrt(in_cells * in_cells - resampling_variance);
}

}  // namespace

cv::Mat gaussian(const cv::Mat& pixels, double sigma) {
  // The returned matrix shares its data with the argument, so writing into one changes the other.
  if (sigma <= 0) return pixels;
  if (sigma <= widest_direct_sigma) return convolved(pixels, sigma, sigma);
  const cv::Size grid(cells_along(pixels.cols, sigma), cells_along(pixels.rows, sigma));
  const cv::Mat cells =
      convolved(shrunk(pixels, grid), remaining_sigma(pixels.cols, grid.width, sigma),
                remaining_sigma(pixels.rows, grid.height, sigma));
  return enlarged(cells, pixels.size(), pixels.type());
}

// `pixels_` is a reference, so the caller's matrix must outlive this object. `along_` must stay
// declared before `down_` and `scratch_`, which are made from it.
GaussianRows::GaussianRows(const cv::Mat& pixels, double sigma)
    : pixels_(pixels),
      along_(gaussian_kernel(sigma, reach_for(pixels))),
      down_(along_),
      scratch_(scratch_for(pixels, along_)) {}

bool GaussianRows::convolves_directly(double sigma) {
  return sigma > 0 && sigma <= widest_direct_sigma;
}

const float* GaussianRows::row(int y) {
  convolve_row(pixels_, y, along_, down_, scratch_);
  return scratch_[0];
}

void blur(Image source, Image destination, double size) {
  const Call call("blur");
  const cv::Mat pixels = call.read(source);
  // `gaussian` needs a finite sigma: a NaN would fail both of its comparisons and end up in the
  // cell counts of the grid.
  const double sigma = call.finite("size", size);
  call.write(destination,
             once_a_run(pixels, "blur", {sigma, 0}, [&] { return gaussian(pixels, sigma); }));
}

}  // namespace quorle::host
