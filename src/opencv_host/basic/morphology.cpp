#include "opencv_host/basic/morphology.h"

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// The cost of a round element grows with its area, so larger ones are applied in steps of this.
constexpr int largest_round_step = 12;

// A strip is a view, so OpenCV reads its neighbours' rows and the seams are exact.
cv::Mat apply_element(const cv::Mat& pixels, int operation, Element element, int radius) {
  const cv::Mat shape =
      cv::getStructuringElement(static_cast<int>(element), {2 * radius + 1, 2 * radius + 1});
  cv::Mat result(pixels.size(), pixels.type());
  for_each_strip(
      pixels.rows,
      [&](cv::Range rows) {
        cv::morphologyEx(pixels.rowRange(rows), result.rowRange(rows), operation, shape);
      },
      std::max(32, 2 * radius));
  return result;
}

cv::Mat rank_filter(const cv::Mat& pixels, int operation, Element element, int radius) {
  const int step = element == Element::circle ? largest_round_step : radius;
  cv::Mat result = pixels;
  for (int left = radius; left > 0; left -= step)
    result = apply_element(result, operation, element, std::min(left, step));
  return result;
}

void rank_primitive(const Call& call, Image source, Image destination, int operation,
                    Element element, double size) {
  const cv::Mat pixels = call.read(source);
  const int radius = cvRound(call.clamped("size", size, 0, std::max(pixels.cols, pixels.rows)));
  call.write(destination, rank_filter(pixels, operation, element, radius));
}

}  // namespace

cv::Mat eroded(const cv::Mat& pixels, Element element, int radius) {
  return rank_filter(pixels, cv::MORPH_ERODE, element, radius);
}

cv::Mat dilated(const cv::Mat& pixels, Element element, int radius) {
  return rank_filter(pixels, cv::MORPH_DILATE, element, radius);
}

void erosion(Image source, Image destination, Element element, double size) {
  rank_primitive(Call("erosion"), source, destination, cv::MORPH_ERODE, element, size);
}

void dilation(Image source, Image destination, Element element, double size) {
  rank_primitive(Call("dilation"), source, destination, cv::MORPH_DILATE, element, size);
}

void median(Image source, Image destination, int window) {
  const Call call("median");
  const cv::Mat pixels = as_bytes(call.read(source));
  const int radius = std::clamp(window / 2, 0, 127);
  cv::Mat result(pixels.size(), pixels.type());
  // OpenCV's median does not look past a view, so each strip brings the rows around it along.
  for_each_strip(
      pixels.rows,
      [&](cv::Range rows) {
        const int first = std::max(rows.start - radius, 0);
        cv::Mat strip;
        cv::medianBlur(pixels.rowRange(first, std::min(rows.end + radius, pixels.rows)), strip,
                       2 * radius + 1);
        strip.rowRange(rows - first).copyTo(result.rowRange(rows));
      },
      std::max(32, 4 * radius));
  call.write(destination, result);
}

}  // namespace quorle::host
