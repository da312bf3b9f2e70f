/*
 * Measures a picture strip by strip, then combines the figures of the strips into one result.
 */
#include "opencv_host/core/measures.h"

#include <numeric>
#include <vector>

#include <opencv2/core.hpp>

#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

template <typename Measure>
auto measure_strips(const cv::Mat& pixels, const Measure& measure) {
  std::vector<decltype(measure(pixels))> figures((pixels.rows - 1) / default_strip_rows + 1);
  for_each_strip(pixels.rows, [&](cv::Range rows) {
    // Each strip writes an element of its own, so no lock is needed; this relies on strips that
    // start at multiples of default_strip_rows.
    figures[rows.start / default_strip_rows] = measure(pixels.rowRange(rows));
  });
  return figures;
}

}  // namespace

Extremes extremes_of(const cv::Mat& pixels) {
  // minMaxLoc wants a single channel here, so the samples of all channels, alpha included, are
  // compared together.
  const auto strips = measure_strips(pixels.reshape(1), [](const cv::Mat& strip) {
    Extremes extremes{};
    cv::minMaxLoc(strip, &extremes.lowest, &extremes.highest);
    return extremes;
  });
  return {std::ranges::min(strips, {}, &Extremes::lowest).lowest,
          std::ranges::max(strips, {}, &Extremes::highest).highest};
}

cv::Scalar mean_of(const cv::Mat& pixels) {
  const auto sums = measure_strips(pixels, [](const cv::Mat& strip) { return cv::sum(strip); });
  cv::Scalar mean = std::accumulate(sums.begin(), sums.end(), cv::Scalar());
  // Dividing the whole sum, rather than averaging strip means, gives a shorter last strip its due
  // weight.
  for (double& channel : mean.val) channel /= static_cast<double>(pixels.total());
  return mean;
}

}  // namespace quorle::host
