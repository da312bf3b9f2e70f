// What the printing techniques share: from tone to the ink it calls for, and from ink to colour.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include <opencv2/core.hpp>

#include "opencv_host/core/bytes.h"
#include "opencv_host/core/luma.h"

namespace quorle::host {

// `value` held within 0 to 1, in a form that vectorises.
QUORLE_INLINE float within_unit(float value) { return value > 0 ? (value < 1 ? value : 1) : 0; }

// How far `phase` lies from the nearest whole number, 0 to 0.5.
QUORLE_INLINE float off_centre(float phase) { return std::abs(phase - std::floor(phase + 0.5F)); }

// The unit vector that points `degrees` anticlockwise from the right, on a screen whose y runs
// down.
inline cv::Point2f heading_of(double degrees) {
  const double radians = std::fmod(degrees, 360) * std::numbers::pi / 180;
  return {static_cast<float>(std::cos(radians)), static_cast<float>(-std::sin(radians))};
}

struct Inks {
  cv::Scalar ink;
  cv::Scalar paper;

  // The share of the paper that must be covered to show a grey level.
  float share_for(float level) const {
    return luma_of(ink) > luma_of(paper) ? level / 255 : 1 - level / 255;
  }
};

// One row of colour from the share of each pixel that is inked, 0 to 1.
void ink_row(const Inks& inks, const std::vector<float>& cover, uchar* out);

// An 8-bit colour print. `cover_row(y, cover)` gives the inked share of each pixel of a row.
template <typename CoverRow>
cv::Mat printed(cv::Size size, const Inks& inks, const CoverRow& cover_row) {
  cv::Mat result(size, CV_8UC3);
  for_each_strip(size.height, [&](cv::Range rows) {
    std::vector<float> cover(size.width);
    for (int y = rows.start; y < rows.end; ++y) {
      cover_row(y, cover.data());
      ink_row(inks, cover, result.ptr(y));
    }
  });
  return result;
}

}  // namespace quorle::host
