/*
 * Replaces each pixel by a weighted average of eight blurred colours from around it, where windows
 * with even grey levels count most. Blurred colours and weights are computed for the whole picture
 * first, so the final loop only looks them up at the window centres. A window that straddles an
 * edge has a high variance and hardly contributes, which keeps edges from smearing.
 */
#include <algorithm>
#include <array>

#include "host/denoise.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/planes.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

constexpr double window_sigma = 1.3;

// The centres of a ring of windows that all touch the pixel.
const std::array<cv::Point, 8> windows{
    {{3, 0}, {2, 2}, {0, 3}, {-2, 2}, {-3, 0}, {-2, -2}, {0, -3}, {2, -2}}};

// Falls steeply with the variance in the window around each pixel, so that the calmest one wins.
cv::Mat calmness_of(const cv::Mat& colour) {
  const cv::Mat grey = as_floats(as_grey(colour));
  const cv::Mat mean = gaussian(grey, window_sigma);
  // Holds the mean of the squares until the loop overwrites it with the weights.
  cv::Mat_<float> calmness = gaussian(grey.mul(grey), window_sigma);
  for_each_row(grey.rows, [&](int y) {
    for (int x = 0; x < grey.cols; ++x) {
      const float level = mean.at<float>(y, x);
      // Rounding can take the variance below 0, hence the floor; the added 1 keeps the division
      // finite. A variance of 1 weighs 1/8, one of 9 only 1/1000.
      const float unrest = 1 + std::max(calmness(y, x) - level * level, 0.0F);
      calmness(y, x) = 1 / (unrest * unrest * unrest);
    }
  });
  return calmness;
}

}  // namespace

void cimg_test(Image source, Image destination) {
  const Call call("cimg_test");
  const cv::Mat pixels = call.read(source);
  const cv::Mat colour = as_colour(pixels);
  const cv::Mat_<cv::Vec3b> means = gaussian(colour, window_sigma);
  const cv::Mat_<float> calmness = calmness_of(colour);
  cv::Mat_<cv::Vec3b> result(colour.size());
  for_each_row(colour.rows, [&](int y) {
    for (int x = 0; x < colour.cols; ++x) {
      cv::Vec3f sum;
      float total = 0;
      for (const cv::Point offset : windows) {
        // Near the border, several offsets may land on the same centre, which then counts
        // repeatedly.
        const cv::Point centre(std::clamp(x + offset.x, 0, colour.cols - 1),
                               std::clamp(y + offset.y, 0, colour.rows - 1));
        const float weight = calmness(centre);
        for (int c = 0; c < 3; ++c) sum[c] += weight * means(centre)[c];
        total += weight;
      }
      result(y, x) = sum / total;
    }
  });
  call.write(destination, in_form_of(with_channels(result, pixels.channels()), pixels));
}

}  // namespace quorle::host
