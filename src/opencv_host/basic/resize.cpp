#include "opencv_host/basic/resize.h"

#include <span>

#include <opencv2/imgproc.hpp>

#include "host/geometry.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

cv::Mat resampled(const cv::Mat& pixels, cv::Size size, int interpolation) {
  if (size == pixels.size()) return pixels;
  cv::Mat result;
  cv::resize(pixels, result, size, 0, 0, interpolation);
  return result;
}

// One side may shrink while the other grows, so the two are separate steps.
cv::Mat shrink_then_grow(const cv::Mat& pixels, cv::Size size) {
  const cv::Size shrunk(std::min(size.width, pixels.cols), std::min(size.height, pixels.rows));
  return resampled(resampled(pixels, shrunk, cv::INTER_AREA), size, cv::INTER_CUBIC);
}

// Multiplies the colours by factor(weight). The weight is the alpha plus a trace, so that colours
// survive where everything is transparent.
template <typename Factor>
cv::Mat reweighted(const cv::Mat& pixels, int depth, Factor factor) {
  return map_strips(pixels, CV_MAKETYPE(depth, 4), [&](const cv::Mat& in, cv::Mat& out) {
    cv::Mat_<cv::Vec4f> strip;
    in.convertTo(strip, CV_32F);
    for (cv::Vec4f& pixel : std::span(strip[0], strip.total())) {
      const float by = factor(std::max(pixel[3], 0.0F) + 1e-3F);
      pixel = {pixel[0] * by, pixel[1] * by, pixel[2] * by, std::max(pixel[3], 0.0F)};
    }
    strip.convertTo(out, depth);
  });
}

}  // namespace

cv::Mat resized(const cv::Mat& pixels, cv::Size size) {
  if (pixels.channels() != 4 || size == pixels.size()) return shrink_then_grow(pixels, size);
  const cv::Mat weighted = reweighted(pixels, CV_32F, [](float weight) { return weight; });
  return reweighted(shrink_then_grow(weighted, size), pixels.depth(),
                    [](float weight) { return 1 / weight; });
}

cv::Mat reduced_to(const cv::Mat& pixels, int length) {
  const double scale =
      std::min(1.0, static_cast<double>(length) / std::max(pixels.cols, pixels.rows));
  const auto side = [&](int full) { return std::max(1, cvRound(full * scale)); };
  return resized(pixels, {side(pixels.cols), side(pixels.rows)});
}

void resize(Image source, Image destination, Size size) {
  const Call call("resize");
  call.write(destination, resized(call.read(source), call.pixels(size)));
}

void resize_interp(Image source, Image destination, Size size, Interpolation interpolation) {
  const Call call("resize_interp");
  call.write(destination,
             resampled(call.read(source), call.pixels(size), static_cast<int>(interpolation)));
}

}  // namespace quorle::host
