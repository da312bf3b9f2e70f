/*
 * Flattens a photo to one average colour per connected region of a label image. The labels are cut
 * at 127 into white and black, and both sides go through the same painter in turn, each filling
 * its own share of one result.
 */
#include <vector>

#include <opencv2/imgproc.hpp>

#include "host/palette.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// Paints each connected region of `chosen` in `result` with the photo's mean over it.
void paint_means(const cv::Mat& chosen, const cv::Mat3b& photo, cv::Mat3b& result) {
  cv::Mat1i regions;
  const int count = cv::connectedComponents(chosen, regions, 4);
  std::vector<cv::Vec4d> sums(count);  // the colour, then the area
  for (int y = 0; y < photo.rows; ++y) {
    for (int x = 0; x < photo.cols; ++x) {
      const cv::Vec3b& colour = photo(y, x);
      if (regions(y, x) > 0) sums[regions(y, x)] += cv::Vec4d(colour[0], colour[1], colour[2], 1);
    }
  }
  // Label 0 is the unchosen rest and is skipped; the other labels own at least one pixel each, so
  // the area is never zero.
  std::vector<cv::Vec3b> means(count);
  for (int region = 1; region < count; ++region)
    means[region] = cv::Vec3d(sums[region].val) / sums[region][3];
  for_each_row(photo.rows, [&](int y) {
    for (int x = 0; x < photo.cols; ++x) {
      if (regions(y, x) > 0) result(y, x) = means[regions(y, x)];
    }
  });
}

}  // namespace

void replace_colors_by_means(Image labels, Image source, Image destination) {
  const Call call("replace_colors_by_means");
  const cv::Mat3b photo = as_colour(call.read(source));
  const cv::Mat white = as_grey(call.read(labels)) > 127;
  call.check_same_size(white, photo);
  cv::Mat3b result(photo.size());
  // The new result holds no defined colours yet; the mask and its inverse together reach each
  // pixel once.
  paint_means(white, photo, result);
  paint_means(~white, photo, result);
  call.write(destination, result);
}

}  // namespace quorle::host
