// Drawing a stand-in as a function of position.
#pragma once

#include <algorithm>

#include <opencv2/core.hpp>

#include "opencv_host/core/mixing.h"
#include "opencv_host/core/noise.h"
#include "opencv_host/core/parallel.h"

namespace quorle::cli {

using host::mix;
using host::smooth_step;

// A colour as OpenCV keeps it, from channels in their usual order.
inline cv::Vec3f rgb(float red, float green, float blue) { return {blue, green, red}; }

// An 8-bit picture of shade(x, y), which gives a float, a cv::Vec3f or a cv::Vec4f from 0 to 255.
template <typename Shade>
cv::Mat shaded(cv::Size size, const Shade& shade) {
  using Pixel = decltype(shade(0.0F, 0.0F));
  cv::Mat picture(size, CV_8UC(cv::DataType<Pixel>::channels));
  host::for_each_strip(size.height, [&](cv::Range rows) {
    cv::Mat_<Pixel> strip(rows.size(), size.width);
    for (int y = rows.start; y < rows.end; ++y) {
      for (int x = 0; x < size.width; ++x)
        strip(y - rows.start, x) = shade(static_cast<float>(x), static_cast<float>(y));
    }
    strip.convertTo(picture.rowRange(rows), CV_8U);
  });
  return picture;
}

// Cloudy noise from 0 to 1 around 0.5: features of `scale` pixels, and finer, fainter ones.
inline float clouds(float x, float y, float scale, int octaves, std::uint32_t seed) {
  float sum = 0;
  float total = 0;
  float weight = 1;
  for (int octave = 0; octave < octaves; ++octave) {
    sum += weight * host::smooth_noise(x / scale, y / scale, seed + octave);
    total += weight;
    weight /= 2;
    scale /= 2;
  }
  return sum / total;
}

}  // namespace quorle::cli
