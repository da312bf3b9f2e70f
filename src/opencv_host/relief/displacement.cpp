/*
 * Moves each pixel's sampling point by how far the map's grey level lies from 128, then resamples
 * the photo there, one strip of rows at a time.
 */
#include <opencv2/imgproc.hpp>

#include "host/relief.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {

void displacement(Image source, Image map, Image destination, double horizontal, double vertical) {
  const Call call("displacement");
  const cv::Mat photo = call.read(source);
  const cv::Mat levels = as_grey(call.read(map));
  call.check_same_size(photo, levels);
  // Mirroring costs a step for each time that a position crosses the picture.
  const auto per_level = [&](double amplitude, int side) {
    // An amplitude of 64 gives a step of 0.5, so level 192 samples 32 pixels further along and
    // level 0 the full 64 back.
    return static_cast<float>(call.clamped("an amplitude", amplitude, -8.0 * side, 8.0 * side) /
                              128);
  };
  const cv::Point2f step(per_level(horizontal, photo.cols), per_level(vertical, photo.rows));

  cv::Mat result(photo.size(), photo.type());
  for_each_strip(photo.rows, [&](cv::Range rows) {
    cv::Mat1f xs(rows.size(), photo.cols);
    cv::Mat1f ys(xs.size());
    for (int y = rows.start; y < rows.end; ++y) {
      const uchar* level = levels.ptr(y);
      float* from_x = xs[y - rows.start];
      float* from_y = ys[y - rows.start];
      for (int x = 0, width = photo.cols; x < width; ++x) {
        const auto height = static_cast<float>(level[x] - 128);
        from_x[x] = static_cast<float>(x) + height * step.x;
        from_y[x] = static_cast<float>(y) + height * step.y;
      }
    }
    // The maps hold only this strip's rows but positions on the whole photo, so a strip may sample
    // rows outside itself. Its part of the result already has the right size and type, so remap
    // writes straight into it.
    cv::remap(photo, result.rowRange(rows), xs, ys, cv::INTER_LINEAR, cv::BORDER_REFLECT);
  });
  call.write(destination, result);
}

}  // namespace quorle::host
