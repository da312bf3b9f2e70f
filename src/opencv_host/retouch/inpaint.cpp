#include "opencv_host/retouch/inpaint.h"

#include "host/retouch.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/retouch/completion.h"
#include "opencv_host/retouch/smooth_fill.h"

namespace quorle::host {

cv::Mat inpainted(const cv::Mat3b& photo, const cv::Mat1b& hole, int radius,
                  const cv::Mat1b& sources) {
  cv::Mat3b result = copy_of(photo);
  const auto missing = static_cast<std::size_t>(cv::countNonZero(hole));
  if (missing == 0 || missing == hole.total()) return result;
  cv::Mat1b left = complete_into(result, hole, hole, sources, radius);
  if (!sources.empty() && !left.empty()) left = complete_into(result, hole, left, {}, radius);
  // Where the photo keeps no whole patch to copy.
  if (!left.empty()) result = smoothly_filled(result, left, radius);
  return result;
}

void inpaint(Image source, Image mask, Image destination, double radius) {
  const Call call("inpaint");
  const cv::Mat photo = as_colour(call.read(source));
  // The soft edge of a mask belongs to the hole; the noise of a compressed one does not.
  constexpr int faintest = 16;
  const cv::Mat hole = as_grey(call.read(mask)) >= faintest;
  call.check_same_size(photo, hole);
  call.write(destination,
             inpainted(photo, hole, cvRound(call.clamped("the radius", radius, 1, 20))));
}

}  // namespace quorle::host
