// The whole operation is a gain and an offset per sample. Both vary slowly, so they are worked out
// on a grid of cells and only applied at full size.
//
// Every window is a Gaussian, of sigma `radius` for the extremes and of sigma `average smoothness`
// for the average, so that no window's outline ever shows. The local extremes are the mean plus and
// minus two standard deviations, both Gaussian-weighted; and the stretch turns about the local
// average of the ground, which leaves out what stands apart from its surroundings, so that a small
// dark object gains contrast without lifting the flat ground around it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "host/sharpen.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/planes.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

constexpr double half_amplitude = 10;
constexpr float calm_distance = 36;  // Levels; no gain exceeds (high - low) / calm_distance.
constexpr int largest_cell = 16;
// The extremes of a window lie this many standard deviations either side of its mean.
constexpr float deviations_to_extreme = 2;
// A cell stands apart from its surroundings when its mean is several times this far from theirs:
// their standard deviation, but at least a few levels, so that a flat area averages plainly.
constexpr float least_spread = 8;

// Settings within their ranges, with all lengths in pixels.
LocalContrast checked(const Call& call, const LocalContrast& given, cv::Size size) {
  const double side = std::max(size.width, size.height);
  const auto smoothness = [&](std::string_view name, double value) {
    value = call.clamped(name, value, 0, 1e4);
    return value < 1 ? value * side : value;
  };
  return {call.clamped("amplitude", given.amplitude, 0, 1e6),
          call.clamped("radius", given.radius, 0, side),
          smoothness("neighbourhood smoothness", given.neighbourhood_smoothness),
          smoothness("average smoothness", given.average_smoothness),
          call.finite("cut", given.cut),
          call.clamped("low", given.low, 0, 255),
          call.clamped("high", given.high, 0, 255)};
}

// What each cell holds: the mean and the mean square of its samples in two float channels, and,
// when asked for, its darkest and brightest sample.
struct Cells {
  cv::Mat moments;
  cv::Mat darkest;
  cv::Mat brightest;
};

// Sums of the samples and of their squares down each column of the rows of a cell, which the
// compiler turns into vector code.
QUORLE_VECTORISED void add_row(const uchar* in, int count, std::uint32_t* __restrict sums,
                               std::uint32_t* __restrict squares) {
  for (int x = 0; x < count; ++x) {
    sums[x] += in[x];
    squares[x] += static_cast<std::uint32_t>(in[x] * in[x]);
  }
}

Cells cells_of(const cv::Mat& plane, int cell, bool with_extremes) {
  const cv::Size size((plane.cols + cell - 1) / cell, (plane.rows + cell - 1) / cell);
  Cells cells{cv::Mat(size, CV_32FC2), {}, {}};
  for_each_row(size.height, [&](int row) {
    const cv::Range rows(row * cell, std::min(row * cell + cell, plane.rows));
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(plane.cols));
    std::vector<std::uint32_t> squares(sums.size());
    for (int y = rows.start; y < rows.end; ++y) {
      add_row(plane.ptr(y), plane.cols, sums.data(), squares.data());
    }
    auto* moments = cells.moments.ptr<cv::Vec2f>(row);
    for (int column = 0; column < size.width; ++column) {
      const int left = column * cell;
      const int right = std::min(left + cell, plane.cols);
      std::uint32_t sum = 0, square = 0;
      for (int x = left; x < right; ++x) {
        sum += sums[x];
        square += squares[x];
      }
      const auto count = static_cast<float>(rows.size() * (right - left));
      moments[column] = {static_cast<float>(sum) / count, static_cast<float>(square) / count};
    }
  });
  if (with_extremes) {
    const cv::Mat square = cv::Mat::ones(cell, cell, CV_8U);
    cv::Mat whole_cells, work;
    cv::copyMakeBorder(plane, whole_cells, 0, size.height * cell - plane.rows, 0,
                       size.width * cell - plane.cols, cv::BORDER_REPLICATE);
    cv::erode(whole_cells, work, square, {0, 0});
    cv::resize(work, cells.darkest, size, 0, 0, cv::INTER_NEAREST);
    cv::dilate(whole_cells, work, square, {0, 0});
    cv::resize(work, cells.brightest, size, 0, 0, cv::INTER_NEAREST);
  }
  return cells;
}

// The standard deviation within a Gaussian window, from the window's mean and mean square.
float deviation(cv::Vec2f window) {
  return std::sqrt(std::max(window[1] - window[0] * window[0], 0.0F));
}

// The average of the cells around each cell, leaving out those that stand apart from their own
// surroundings: a dark dot does not lower the sky's average, nor does a white tag lift a uniform's.
// In two channels: the ground's average, and the standard deviation of all samples around it.
cv::Mat ground_of(const cv::Mat& moments, double sigma) {
  const cv::Mat around = gaussian(moments, sigma);
  cv::Mat weighted(moments.size(), CV_32FC2);
  for_each_row(moments.rows, [&](int y) {
    const auto* cell = moments.ptr<cv::Vec2f>(y);
    const auto* window = around.ptr<cv::Vec2f>(y);
    auto* out = weighted.ptr<cv::Vec2f>(y);
    for (int x = 0; x < moments.cols; ++x) {
      const float spread = std::max(deviation(window[x]), least_spread);
      const float apart = (cell[x][0] - window[x][0]) / spread;
      const float weight = std::exp(-0.5F * apart * apart) + 1e-6F;
      out[x] = {weight * cell[x][0], weight};
    }
  });
  const cv::Mat sums = gaussian(weighted, sigma);
  cv::Mat ground(moments.size(), CV_32FC2);
  for_each_row(moments.rows, [&](int y) {
    const auto* sum = sums.ptr<cv::Vec2f>(y);
    const auto* window = around.ptr<cv::Vec2f>(y);
    auto* out = ground.ptr<cv::Vec2f>(y);
    for (int x = 0; x < moments.cols; ++x) out[x] = {sum[x][0] / sum[x][1], deviation(window[x])};
  });
  return ground;
}

// A sample v becomes v x gain + offset.
struct Stretch {
  cv::Mat gain;
  cv::Mat offset;
};

// Squeezes what the stretch makes of the cells' extremes into the range of `low` to `high`.
void squeeze(Stretch& stretch, const Cells& cells, double low, double high) {
  double least = 0, most = 0;
  cv::minMaxLoc(as_floats(cells.darkest).mul(stretch.gain) + stretch.offset, &least);
  cv::minMaxLoc(as_floats(cells.brightest).mul(stretch.gain) + stretch.offset, nullptr, &most);
  least = std::min(least, low);
  const double scale = (high - low) / std::max(std::max(most, high) - least, 1.0);
  stretch.gain *= scale;
  stretch.offset.convertTo(stretch.offset, CV_32F, scale, low - least * scale);
}

Stretch stretch_for(const Cells& cells, int cell, const LocalContrast& settings) {
  const cv::Mat window = gaussian(cells.moments, settings.radius / cell);
  const bool restores_average = settings.average_smoothness > 0;
  const cv::Mat ground =
      restores_average ? ground_of(cells.moments, settings.average_smoothness / cell) : cv::Mat();
  // The distance between the window's extremes, their middle, and the distance between the
  // extremes of the ground's wider window, all smoothed.
  cv::Mat extremes(window.size(), CV_32FC3);
  for_each_row(window.rows, [&](int y) {
    const auto* in = window.ptr<cv::Vec2f>(y);
    const auto* around = restores_average ? ground.ptr<cv::Vec2f>(y) : nullptr;
    auto* out = extremes.ptr<cv::Vec3f>(y);
    for (int x = 0; x < window.cols; ++x) {
      const float wider = restores_average ? around[x][1] : 0;
      out[x] = {2 * deviations_to_extreme * deviation(in[x]), in[x][0],
                2 * deviations_to_extreme * wider};
    }
  });
  extremes = gaussian(extremes, settings.neighbourhood_smoothness / cell);

  const auto weight =
      static_cast<float>(settings.amplitude / (settings.amplitude + half_amplitude));
  const auto span = static_cast<float>(settings.high - settings.low);
  const auto centre = static_cast<float>(settings.high + settings.low) / 2;
  // No wider than the span, so that no stretch flattens.
  const float widest = std::max(span, calm_distance);
  const auto gain_over = [&](float spread) {
    return 1 + weight * (span / std::clamp(spread, calm_distance, widest) - 1);
  };
  const cv::Size size = extremes.size();
  Stretch stretch{cv::Mat(size, CV_32F), cv::Mat(size, CV_32F)};
  for_each_row(size.height, [&](int y) {
    const auto* extreme = extremes.ptr<cv::Vec3f>(y);
    const auto* mean = window.ptr<cv::Vec2f>(y);
    const auto* around = restores_average ? ground.ptr<cv::Vec2f>(y) : nullptr;
    float* gain = stretch.gain.ptr<float>(y);
    float* offset = stretch.offset.ptr<float>(y);
    for (int x = 0; x < size.width; ++x) {
      const float spread = extreme[x][0];
      gain[x] = gain_over(spread);
      if (restores_average) {
        // The samples' departures from their window's mean are stretched by the spread within
        // it, and that mean's departure from the ground by the spread of the wider window; the
        // ground itself stays where it was.
        const float level_gain = gain_over(extreme[x][2]);
        offset[x] = mean[x][0] * (level_gain - gain[x]) + around[x][0] * (1 - level_gain);
      } else {
        // The flatter an area, the more it keeps its own level: black must not turn grey.
        const float middle = extreme[x][1];
        const float distance = std::clamp(spread, calm_distance, widest);
        const float target = middle + (centre - middle) * spread / distance;
        offset[x] = weight * (target - span / distance * middle);
      }
    }
  });
  if (settings.cut <= 0) squeeze(stretch, cells, settings.low, settings.high);
  return stretch;
}

// Those rows of a map of cells, interpolated to full size.
cv::Mat enlarged_rows(const cv::Mat& map, int cell, cv::Range rows) {
  const int first = std::max(rows.start / cell - 1, 0);
  const int end = std::min(rows.end / cell + 2, map.rows);
  cv::Mat enlarged;
  cv::resize(map.rowRange(first, end), enlarged, {}, cell, cell, cv::INTER_LINEAR);
  return enlarged.rowRange(rows - first * cell);
}

QUORLE_VECTORISED void stretch_row(const uchar* in, const float* gain, const float* offset,
                                   int count, float low, float high, uchar* __restrict out) {
  for (int x = 0; x < count; ++x) {
    out[x] = static_cast<uchar>(std::min(std::max(in[x] * gain[x] + offset[x], low), high) + 0.5F);
  }
}

cv::Mat normalised(const cv::Mat& plane, int cell, const LocalContrast& settings) {
  const Stretch stretch = stretch_for(cells_of(plane, cell, settings.cut <= 0), cell, settings);
  const auto low = static_cast<float>(std::min(settings.low, settings.high));
  const auto high = static_cast<float>(std::max(settings.low, settings.high));
  cv::Mat result(plane.size(), CV_8U);
  const auto apply = [&](cv::Range rows) {
    const cv::Mat gain = enlarged_rows(stretch.gain, cell, rows);
    const cv::Mat offset = enlarged_rows(stretch.offset, cell, rows);
    for (int y = rows.start; y < rows.end; ++y) {
      stretch_row(plane.ptr(y), gain.ptr<float>(y - rows.start), offset.ptr<float>(y - rows.start),
                  plane.cols, low, high, result.ptr(y));
    }
  };
  for_each_strip(plane.rows, apply, 2 * largest_cell);
  return result;
}

void normalise(const Call& call, Image source, Image destination, const LocalContrast& given,
               int smallest_cell) {
  const cv::Mat pixels = call.read(source);
  const LocalContrast settings = checked(call, given, pixels.size());
  if (settings.amplitude == 0) return call.write(destination, pixels);
  double finest_scale = settings.radius;
  if (settings.average_smoothness > 0) {
    finest_scale = std::min(finest_scale, settings.average_smoothness);
  }
  // Cells of 0.6 sigma widen the finest Gaussian by under 2 percent.
  const int cell = std::clamp(static_cast<int>(0.6 * finest_scale), smallest_cell, largest_cell);
  const cv::Mat result = map_planes(
      as_bytes(pixels), [&](const cv::Mat& plane) { return normalised(plane, cell, settings); });
  call.write(destination, with_depth(result, pixels.depth()));
}

}  // namespace

void normalize_local(Image source, Image destination, const LocalContrast& settings) {
  normalise(Call("normalize_local"), source, destination, settings, 2);
}

void normalize_local_painting(Image source, Image destination, const LocalContrast& settings) {
  const Call call("normalize_local_painting");
  call.check_offered(Optional::normalize_local_painting);
  normalise(call, source, destination, settings, 4);
}

}  // namespace quorle::host
