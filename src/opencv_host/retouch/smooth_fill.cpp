#include "opencv_host/retouch/smooth_fill.h"

#include <algorithm>
#include <vector>

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/core/rects.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// Fast marching is serial, and visits each pixel's whole neighbourhood. These keep it to a few
// hundredths of a second.
constexpr double most_visits = 6e5;
constexpr std::size_t most_pixels = 250'000;
// Steps of the fine scale that the colours are filled on, to a level.
constexpr double fine_levels = 256;

struct Holed {
  cv::Mat3b photo;
  cv::Mat1b hole;
};

// Each pixel is the mean of those of its four that are known, so no hole colours its surroundings.
Holed halved(const Holed& fine) {
  const cv::Size size((fine.photo.cols + 1) / 2, (fine.photo.rows + 1) / 2);
  Holed coarse{cv::Mat3b(size), cv::Mat1b(size)};
  for_each_row(size.height, [&](int y) {
    for (int x = 0; x < size.width; ++x) {
      cv::Vec3i sum;
      int known = 0;
      for (const int row : {2 * y, std::min(2 * y + 1, fine.photo.rows - 1)}) {
        for (const int column : {2 * x, std::min(2 * x + 1, fine.photo.cols - 1)}) {
          if (fine.hole(row, column) != 0) continue;
          sum += fine.photo(row, column);
          ++known;
        }
      }
      coarse.photo(y, x) = sum / std::max(known, 1);
      coarse.hole(y, x) = known == 0 ? 255 : 0;
    }
  });
  return coarse;
}

void copy_into_hole(const cv::Mat& filling, const cv::Mat& hole, const cv::Mat& picture) {
  for_each_strip(hole.rows, [&](cv::Range rows) {
    filling.rowRange(rows).copyTo(picture.rowRange(rows), hole.rowRange(rows));
  });
}

cv::Mat marched(const Holed& picture, int radius) {
  // OpenCV does not read the outermost pixels properly, so it gets some to spare.
  constexpr int rim = 2;
  constexpr int border = cv::BORDER_REPLICATE | cv::BORDER_ISOLATED;
  Holed padded;
  cv::copyMakeBorder(picture.photo, padded.photo, rim, rim, rim, rim, border);
  cv::copyMakeBorder(picture.hole, padded.hole, rim, rim, rim, rim, border);
  // Its gradients reach into the hole, where they must not find what is being removed.
  padded.photo.setTo(cv::mean(padded.photo, ~padded.hole), padded.hole);
  // OpenCV adds half a level, and up to a level and a half for the direction of the gradient, to
  // every pixel it fills, and each filled pixel is then read for the next: on bytes, a flat grey
  // grows brighter with every pixel into the hole, by a hundred levels across a long one. Each
  // colour is filled on a scale 256 times finer, where those steps add up to less than a level.
  std::vector<cv::Mat> planes;
  cv::split(padded.photo, planes);
  for_each_index(static_cast<int>(planes.size()), [&](int index) {
    cv::Mat fine;
    planes[index].convertTo(fine, CV_16U, fine_levels);
    cv::Mat filled;
    cv::inpaint(fine, padded.hole, filled, radius, cv::INPAINT_TELEA);
    filled.convertTo(planes[index], CV_8U, 1.0 / fine_levels);
  });
  cv::Mat result;
  cv::merge(planes, result);
  return result(cv::Rect({rim, rim}, picture.photo.size()));
}

// A picture of the same size that holds the filling wherever the hole is.
cv::Mat filling_for(const Holed& picture, int radius) {
  const double missing = cv::countNonZero(picture.hole);
  if (missing == 0) return picture.photo;
  const int span = 2 * radius + 1;
  if (missing * span * span <= most_visits && picture.hole.total() <= most_pixels)
    return marched(picture, radius);

  const Holed coarse = halved(picture);
  copy_into_hole(filling_for(coarse, radius), coarse.hole, coarse.photo);
  cv::Mat enlarged;
  cv::resize(coarse.photo, enlarged, coarse.photo.size() * 2);
  const cv::Mat joined = copy_of(picture.photo);
  copy_into_hole(enlarged(cv::Rect({}, joined.size())), picture.hole, joined);
  // Lets this size's detail run into the hole, which hides the outline.
  return gaussian(joined, 1);
}

}  // namespace

cv::Mat3b smoothly_filled(const cv::Mat3b& photo, const cv::Mat1b& hole, int radius) {
  cv::Mat3b result = copy_of(photo);
  const cv::Rect box = cv::boundingRect(hole);
  if (box.empty()) return result;
  const int margin = radius + std::max(box.width, box.height) / 16;
  const cv::Rect area = widened(box, margin, photo.size());
  copy_into_hole(filling_for({photo(area), hole(area)}, radius), hole(area), result(area));
  return result;
}

}  // namespace quorle::host
