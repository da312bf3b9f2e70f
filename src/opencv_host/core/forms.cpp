/*
 * Converts matrices between depths, channel counts and row counts, mostly in strips or rows
 * through the helpers of parallel.h. with_depth(), with_channels() and with_alpha_of() return a
 * header on the same pixels when there is nothing to change, so a caller may write to their result
 * only if it knows that a conversion took place.
 */
#include "opencv_host/core/forms.h"

#include <cstring>

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

int conversion_code(int from_channels, int to_channels) {
  // Expects two different counts out of 1, 3 and 4; with_channels() has already returned when they
  // are equal.
  if (to_channels == 1) return from_channels == 3 ? cv::COLOR_BGR2GRAY : cv::COLOR_BGRA2GRAY;
  if (to_channels == 3) return from_channels == 1 ? cv::COLOR_GRAY2BGR : cv::COLOR_BGRA2BGR;
  return from_channels == 1 ? cv::COLOR_GRAY2BGRA : cv::COLOR_BGR2BGRA;
}

}  // namespace

cv::Mat copy_of(const cv::Mat& pixels) {
  return map_strips(pixels, pixels.type(), [](const cv::Mat& in, cv::Mat& out) { in.copyTo(out); });
}

cv::Mat filled(cv::Size size, int type, const cv::Scalar& value) {
  return stacked(cv::Mat(1, size.width, type, value), size.height);
}

cv::Mat stacked(const cv::Mat& row, int height) {
  cv::Mat result(height, row.cols, row.type());
  for_each_row(height,
               [&](int y) { std::memcpy(result.ptr(y), row.data, row.total() * row.elemSize()); });
  return result;
}

cv::Mat with_depth(const cv::Mat& pixels, int depth, double scale) {
  if (pixels.depth() == depth) return pixels;
  return map_strips(pixels, CV_MAKETYPE(depth, pixels.channels()),
                    [&](const cv::Mat& in, cv::Mat& out) { in.convertTo(out, depth, scale); });
}

cv::Mat with_channels(const cv::Mat& pixels, int channels) {
  if (pixels.channels() == channels) return pixels;
  cv::Mat result;
  cv::cvtColor(pixels, result, conversion_code(pixels.channels(), channels));
  if (channels == 4 && result.depth() == CV_32F) {
    // OpenCV's opaque float alpha is 1; ours stays on the scale of 255.
    for_each_row(result.rows, [&](int y) {
      for (int x = 0; x < result.cols; ++x) result.at<cv::Vec4f>(y, x)[3] = 255;
    });
  }
  return result;
}

cv::Mat with_alpha_of(const cv::Mat& pixels, const cv::Mat& original) {
  if (original.channels() != 4) return pixels;
  // Dropping the alpha first forces a new matrix. Were four-channel pixels passed straight on,
  // with_channels() would return them as they are and the mixing below would write into shared
  // memory.
  cv::Mat result = with_channels(without_alpha(pixels), 4);
  for_each_strip(result.rows, [&](cv::Range rows) {
    cv::Mat strip = result.rowRange(rows);
    // mixChannels needs equal depths on both sides; the alpha keeps its scale of 255 in either.
    cv::mixChannels(with_depth(original.rowRange(rows), result.depth()), strip, {3, 3});
  });
  return result;
}

}  // namespace quorle::host
