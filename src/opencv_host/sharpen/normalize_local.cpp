// The whole operation is a gain and an offset per sample. Both vary slowly, so they are worked out
// on a grid of cells and only applied at full size.
#include <algorithm>
#include <cmath>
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

struct Cells {
  cv::Mat darkest;
  cv::Mat brightest;
  cv::Mat mean;
};

Cells cells_of(const cv::Mat& plane, int cell) {
  const cv::Size size((plane.cols + cell - 1) / cell, (plane.rows + cell - 1) / cell);
  Cells cells{cv::Mat(size, CV_8U), cv::Mat(size, CV_8U), cv::Mat(size, CV_32F)};
  const cv::Mat square = cv::Mat::ones(cell, cell, CV_8U);
  for_each_strip(size.height, [&](cv::Range rows) {
    const cv::Mat part = plane.rowRange(rows.start * cell, std::min(rows.end * cell, plane.rows));
    cv::Mat whole_cells;
    cv::copyMakeBorder(part, whole_cells, 0, rows.size() * cell - part.rows, 0,
                       size.width * cell - part.cols, cv::BORDER_REPLICATE);
    const cv::Size strip(size.width, rows.size());
    cv::Mat work;
    cv::erode(whole_cells, work, square, {0, 0});
    cv::resize(work, cells.darkest.rowRange(rows), strip, 0, 0, cv::INTER_NEAREST);
    cv::dilate(whole_cells, work, square, {0, 0});
    cv::resize(work, cells.brightest.rowRange(rows), strip, 0, 0, cv::INTER_NEAREST);
    whole_cells.convertTo(work, CV_32F);
    cv::resize(work, cells.mean.rowRange(rows), strip, 0, 0, cv::INTER_AREA);
  });
  return cells;
}

// The erosion or dilation by a fractional radius, as floats.
cv::Mat extreme_within(const cv::Mat& cells, cv::MorphTypes operation, double radius) {
  const int whole = static_cast<int>(radius);
  const double part = radius - whole;
  cv::Mat inner, outer, mixed;
  cv::morphologyEx(cells, inner, operation, cv::Mat::ones(2 * whole + 1, 2 * whole + 1, CV_8U));
  cv::morphologyEx(inner, outer, operation, cv::Mat());
  cv::addWeighted(inner, 1 - part, outer, part, 0, mixed, CV_32F);
  return mixed;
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
  const auto smoothed_extreme = [&](const cv::Mat& extremes, cv::MorphTypes operation) {
    return gaussian(extreme_within(extremes, operation, settings.radius / cell),
                    settings.neighbourhood_smoothness / cell);
  };
  const cv::Mat darkest = smoothed_extreme(cells.darkest, cv::MORPH_ERODE);
  const cv::Mat brightest = smoothed_extreme(cells.brightest, cv::MORPH_DILATE);
  const auto weight =
      static_cast<float>(settings.amplitude / (settings.amplitude + half_amplitude));
  const auto span = static_cast<float>(settings.high - settings.low);
  const auto centre = static_cast<float>(settings.high + settings.low) / 2;

  const cv::Size size = darkest.size();
  Stretch stretch{cv::Mat(size, CV_32F), cv::Mat(size, CV_32F)};
  cv::Mat drift(size, CV_32F);
  for_each_row(size.height, [&](int y) {
    const float* low = darkest.ptr<float>(y);
    const float* high = brightest.ptr<float>(y);
    const float* mean = cells.mean.ptr<float>(y);
    float* gain = stretch.gain.ptr<float>(y);
    float* offset = stretch.offset.ptr<float>(y);
    float* moved = drift.ptr<float>(y);
#pragma GCC ivdep
    for (int x = 0; x < size.width; ++x) {
      const float distance = std::max(high[x] - low[x], calm_distance);
      const float full_gain = span / distance;
      // The flatter an area, the more it keeps its own level: black must not turn grey.
      const float middle = (low[x] + high[x]) / 2;
      const float target = middle + (centre - middle) * (high[x] - low[x]) / distance;
      gain[x] = 1 + weight * (full_gain - 1);
      offset[x] = weight * (target - full_gain * middle);
      moved[x] = mean[x] * (gain[x] - 1) + offset[x];
    }
  });
  if (settings.average_smoothness > 0) {
    stretch.offset -= gaussian(drift, settings.average_smoothness / cell);
  }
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
  const Stretch stretch = stretch_for(cells_of(plane, cell), cell, settings);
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
  const double finest_scale = std::min(settings.radius, settings.neighbourhood_smoothness);
  const int cell = std::clamp(static_cast<int>(std::max(finest_scale / 2, settings.radius / 16)),
                              smallest_cell, largest_cell);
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
