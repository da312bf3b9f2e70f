// Three rows that slide down an image, a plane per channel, for 3 x 3 derivatives that vectorise
// and stay in the cache.
#pragma once

#include <opencv2/core/mat.hpp>

#include "opencv_host/core/parallel.h"
#include "opencv_host/smooth/convolve.h"

namespace quorle::host {

// The weights across a derivative's direction.
struct Stencil {
  float side;
  float centre;
};
inline constexpr Stencil sobel{1, 2};                    // Unnormalised: 8 times the slope.
inline constexpr Stencil scharr{3.0F / 32, 10.0F / 32};  // The slope, alike in all directions.

// A row of one plane and its neighbours. Each can be read one sample past either end.
struct Neighbourhood {
  const float* above;
  const float* row;
  const float* below;

  QUORLE_INLINE float dx(int x, Stencil stencil) const {
    return stencil.side * ((above[x + 1] - above[x - 1]) + (below[x + 1] - below[x - 1])) +
           stencil.centre * (row[x + 1] - row[x - 1]);
  }
  QUORLE_INLINE float dy(int x, Stencil stencil) const {
    return stencil.side * ((below[x - 1] - above[x - 1]) + (below[x + 1] - above[x + 1])) +
           stencil.centre * (below[x] - above[x]);
  }
};

// Holds the latest three rows of some planes, under their row numbers from -3 on.
class RowRing {
 public:
  RowRing(int width, int planes, int margin = 1);

  float* row(int y, int plane) { return samples_[(y + 3) % 3 * planes_ + plane] + margin_; }
  Neighbourhood around(int y, int plane) {
    return {row(y - 1, plane), row(y, plane), row(y + 1, plane)};
  }

  // Takes a row of 1 or 3 interleaved channels apart and mirrors it `margin` samples outwards.
  void load(int y, const float* pixels, int margin = 1);

 private:
  int width_;
  int planes_;
  int margin_;
  cv::Mat1f samples_;
};

// The blur before a derivative. A narrow one is made row by row, without a blurred copy.
struct Presmoothed {
  // 8-bit or float pixels of any channels; an alpha is left out.
  Presmoothed(const cv::Mat& source, double sigma);

  cv::Mat pixels;
  HalfKernel kernel;
};

// Walks down a presmoothed image from the row `first`, mirrored at the edges.
class RowWindow {
 public:
  RowWindow(const Presmoothed& image, int first);

  // Steps to `first`, and with each further call one row down.
  void advance();
  Neighbourhood channel(int index) { return smoothed_.around(y_, index); }

 private:
  const Presmoothed& image_;
  int y_;
  cv::Mat1f interleaved_;
  RowRing separated_;
  RowRing smoothed_;
};

}  // namespace quorle::host
