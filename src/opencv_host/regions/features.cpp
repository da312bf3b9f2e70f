/*
 * Finds narrow dark marks by closing the grey picture and keeping what the closing filled in, then
 * uses them as weights to deepen the same places in the picture.
 */
#include "opencv_host/regions/features.h"

#include "opencv_host/basic/morphology.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/regions/pigments.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {

// A black top-hat, less its local mean: among many such marks, as in fur, none stands out.
cv::Mat1b features_of(const cv::Mat3b& picture) {
  constexpr int reach = 4;
  constexpr double faintest = 10;
  constexpr double boldest = 45;
  const cv::Mat grey = gaussian(as_grey(picture), 0.7);
  const cv::Mat depths =
      eroded(dilated(grey, Element::square, reach), Element::square, reach) - grey;
  // A depth of 45 with a local mean of 0 gives 255, and 10 gives 0. A depth of 30 with a mean of
  // 10 gives 7.29 * (30 - 6 - 10), about 102; sums beyond a byte are cut at its ends.
  const double gain = 255 / (boldest - faintest);
  cv::Mat features;
  cv::addWeighted(depths, gain, gaussian(depths, 3 * reach), -0.6 * gain, -faintest * gain,
                  features);
  return features;
}

cv::Mat3b with_features_stressed(const cv::Mat3b& picture, float strength) {
  const cv::Mat1b features = gaussian(features_of(picture), 0.8);
  cv::Mat3b stressed(picture.size());
  for_each_row(picture.rows, [&](int y) {
    for (int x = 0; x < picture.cols; ++x) {
      const float weight = strength * features(y, x) / 255;
      stressed(y, x) = bytes_of(vivid(picture(y, x), 1 + weight) * (1 - weight));
    }
  });
  return stressed;
}

}  // namespace quorle::host
