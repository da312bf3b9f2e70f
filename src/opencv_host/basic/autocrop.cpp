/*
 * Crops a picture to the box around its pixels that are not fully transparent, widened by a
 * margin. A picture without alpha, or with nothing but transparent pixels, is written uncropped.
 */
#include <opencv2/imgproc.hpp>

#include "host/geometry.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/core/rects.h"

namespace quorle::host {

void autocrop(Image source, Image destination, double margin) {
  const Call call("autocrop");
  const cv::Mat pixels = call.read(source);
  const int reach = cvRound(call.clamped("margin", margin, 0, pixels.cols + pixels.rows));
  if (pixels.channels() != 4) return call.write(destination, pixels);

  const cv::Rect box =
      cv::boundingRect(map_strips(pixels, CV_8UC1, [](const cv::Mat& in, cv::Mat& out) {
        cv::Mat alpha;
        cv::extractChannel(in, alpha, 3);
        // Any alpha other than 0 counts, so even the faintest pixel holds the box open.
        cv::compare(alpha, cv::Mat::zeros(alpha.size(), alpha.type()), out, cv::CMP_NE);
      }));
  call.write(destination, box.empty() ? pixels : pixels(widened(box, reach, pixels.size())));
}

}  // namespace quorle::host
