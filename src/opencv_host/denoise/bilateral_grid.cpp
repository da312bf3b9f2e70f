// Samples are summed into a coarse grid over x, y and level, the grid is blurred, and each pixel
// reads its place in it. Bands of rows build grids of their own, which stay in the cache.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <opencv2/core/hal/intrin.hpp>

#include "host/denoise.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/planes.h"

namespace quorle::host {
namespace {

constexpr int reach = 2;  // Of the grid's blur, in nodes.
constexpr int band_nodes = 14;
constexpr int floats_per_node = 2;  // The sum of the samples, and their count.

using Taps = std::array<float, reach + 1>;
using Lines = std::array<const float*, 2 * reach + 1>;

// Summing into the nearest node and reading between two add a variance of 1/12 + 1/6 themselves.
Taps taps_for(double sigma) {
  const double variance = std::max(sigma * sigma - 0.25, 0.01);
  return {1, static_cast<float>(std::exp(-0.5 / variance)),
          static_cast<float>(std::exp(-2 / variance))};
}

QUORLE_VECTORISED void blur_lines(Lines lines, Taps taps, int count, float* __restrict out) {
  for (int i = 0; i < count; ++i) {
    out[i] =
        lines[2][i] + taps[1] * (lines[1][i] + lines[3][i]) + taps[2] * (lines[0][i] + lines[4][i]);
  }
}

QUORLE_VECTORISED void mix_lines(const float* a, const float* b, float share, int count,
                                 float* __restrict out) {
  for (int i = 0; i < count; ++i) out[i] = a[i] + share * (b[i] - a[i]);
}

// Where a coordinate falls on one axis of the grid, as offsets into a row of the grid.
struct Place {
  int nearest;
  int before;
  float beyond;
};

std::vector<Place> places_on_axis(int count, float shift, double spacing, int stride) {
  std::vector<Place> places(count);
  for (int i = 0; i < count; ++i) {
    const double node = (static_cast<float>(i) + shift) / spacing + reach;
    places[i] = {static_cast<int>(node + 0.5) * stride, static_cast<int>(node) * stride,
                 static_cast<float>(node - std::floor(node))};
  }
  return places;
}

// A row of the grid holds, for each node along x, the nodes of all levels; both axes are padded by
// the blur's reach.
class BilateralGrid {
 public:
  BilateralGrid(int width, double sigma_s, double sigma_r)
      : cell_(cvRound(sigma_s)),
        shift_(cell_ % 2 == 0 ? 0.5F : 0),
        column_floats_((static_cast<int>(255 / sigma_r) + 2 + 2 * reach) * floats_per_node),
        row_floats_((width / cell_ + 2 + 2 * reach) * column_floats_),
        space_taps_(taps_for(sigma_s / cell_)),
        columns_(places_on_axis(width, shift_, cell_, column_floats_)),
        levels_(places_on_axis(256, 0, sigma_r, floats_per_node)) {}

  // Filters each channel of 8-bit `pixels` but alpha, which stays. The bands of all channels are
  // filtered at once, each channel on a plane of its own so that no two cores write to one line of
  // the cache.
  cv::Mat filter(const cv::Mat& pixels) const {
    if (pixels.channels() == 1) return filter_planes({pixels})[0];
    std::vector<cv::Mat> planes = planes_of(pixels);
    const std::vector<cv::Mat> filtered = filter_planes(
        {planes.begin(), planes.begin() + std::min<std::ptrdiff_t>(3, planes.size())});
    std::copy(filtered.begin(), filtered.end(), planes.begin());
    return merged(planes);
  }

 private:
  using Row = std::vector<float>;

  std::vector<cv::Mat> filter_planes(const std::vector<cv::Mat>& planes) const {
    std::vector<cv::Mat> results;
    for (const cv::Mat& plane : planes) results.emplace_back(plane.size(), CV_8U);
    const int band_rows = band_nodes * cell_;
    const int rows = planes[0].rows;
    const int bands = (rows + band_rows - 1) / band_rows;
    for_each_index(static_cast<int>(planes.size()) * bands, [&](int task) {
      const int plane = task / bands;
      const int first = (task % bands) * band_rows;
      filter_band(planes[plane], {first, std::min(first + band_rows, rows)}, results[plane]);
    });
    return results;
  }

  void blur_along(const Row& in, int stride, const Taps& taps, Row& out) const {
    const float* first = in.data();
    blur_lines({first, first + stride, first + 2 * stride, first + 3 * stride, first + 4 * stride},
               taps, row_floats_ - 2 * reach * stride, out.data() + reach * stride);
  }

  // The pixels nearest to a row of nodes, summed into `row` and blurred over levels and x.
  void gather(const cv::Mat& plane, int node_row, Row& row, Row& scratch) const {
    std::ranges::fill(row, 0.0F);
    const int top = node_row * cell_ - cell_ / 2;
    for (int y = std::max(top, 0); y < std::min(top + cell_, plane.rows); ++y) {
      const uchar* samples = plane.ptr(y);
      for (int x = 0; x < plane.cols; ++x) {
        const uchar sample = samples[x];
        float* node = row.data() + columns_[x].nearest + levels_[sample].nearest;
        node[0] += sample;
        node[1] += 1;
      }
    }
    blur_along(row, floats_per_node, level_taps_, scratch);
    blur_along(scratch, column_floats_, space_taps_, row);
  }

  void read_row(const Row& row, const uchar* samples, int width, uchar* __restrict out) const {
    for (int x = 0; x < width; ++x) {
      const Place& level = levels_[samples[x]];
      // One load takes sum and count at the levels on both sides of the sample.
      const float* nodes = row.data() + columns_[x].before + level.before;
      const cv::v_float32x4 left = cv::v_load(nodes);
      const cv::v_float32x4 both = cv::v_fma(cv::v_load(nodes + column_floats_) - left,
                                             cv::v_setall_f32(columns_[x].beyond), left);
      const cv::v_float32x4 mixed =
          cv::v_fma(cv::v_combine_high(both, both) - both, cv::v_setall_f32(level.beyond), both);
      out[x] = static_cast<uchar>(mixed.get0() / cv::v_extract_n<1>(mixed) + 0.5F);
    }
  }

  void filter_band(const cv::Mat& plane, cv::Range rows, cv::Mat& result) const {
    std::vector<Row> window(2 * reach + 1, Row(row_floats_));
    Row above(row_floats_), below(row_floats_), scratch(row_floats_);
    int next_row = rows.start / cell_ - reach;
    const auto slide_window = [&] {
      std::ranges::rotate(window, window.begin() + 1);
      gather(plane, next_row++, window.back(), scratch);
    };
    const auto descend = [&] {
      slide_window();
      above.swap(below);
      blur_lines({window[0].data(), window[1].data(), window[2].data(), window[3].data(),
                  window[4].data()},
                 space_taps_, row_floats_, below.data());
    };
    for (int i = 0; i < 2 * reach; ++i) slide_window();
    descend();
    for (int y = rows.start; y < rows.end; ++y) {
      if (y % cell_ == 0) descend();
      const float share = (static_cast<float>(y % cell_) + shift_) / static_cast<float>(cell_);
      mix_lines(above.data(), below.data(), share, row_floats_, scratch.data());
      read_row(scratch, plane.ptr(y), plane.cols, result.ptr(y));
    }
  }

  int cell_;
  float shift_;  // The middle of an even number of pixels lies between two of them.
  int column_floats_;
  int row_floats_;
  Taps space_taps_;
  Taps level_taps_ = taps_for(1);
  std::vector<Place> columns_;
  std::vector<Place> levels_;
};

}  // namespace

void cimg_blur_bilateral(Image source, Image destination, double sigma_s, double sigma_r) {
  const Call call("cimg_blur_bilateral");
  const cv::Mat pixels = call.read(source);
  call.check_finite({sigma_s, sigma_r});
  if (sigma_s <= 0 || sigma_r <= 0) return call.write(destination, pixels);
  const BilateralGrid grid(pixels.cols, std::clamp(sigma_s, 1.0, 200.0),
                           std::clamp(sigma_r, 1.0, 1000.0));
  call.write(destination, with_depth(grid.filter(as_bytes(pixels)), pixels.depth()));
}

}  // namespace quorle::host
