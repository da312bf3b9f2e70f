// Reading an image between its pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include <opencv2/core.hpp>

#include "opencv_host/core/bytes.h"
#include "opencv_host/core/mixing.h"

namespace quorle::host {

// A pixel's channels in the lanes of one vector.
using Lanes [[gnu::vector_size(16)]] = float;

// Loads and stores the pixels of one form. In lanes, colours are weighted by their alpha, so that
// mixing them leaves no dark fringe.
template <typename Sample, int channels>
struct PixelForm {
  QUORLE_INLINE static Lanes load(const std::uint8_t* row, int x) {
    const Sample* pixel = reinterpret_cast<const Sample*>(row) + x * channels;
    const auto lane = [&](int c) { return c < channels ? static_cast<float>(pixel[c]) : 0.0F; };
    if constexpr (channels == 4) return Lanes{lane(0), lane(1), lane(2), 1} * lane(3);
    return Lanes{lane(0), lane(1), lane(2), 0};
  }

  QUORLE_INLINE static void store(std::uint8_t* row, int x, Lanes lanes) {
    if constexpr (channels == 4) {
      const float by = lanes[3] > 0 ? 1 / lanes[3] : 0;
      lanes *= Lanes{by, by, by, 1};
    }
    Sample* pixel = reinterpret_cast<Sample*>(row) + x * channels;
    if constexpr (std::is_same_v<Sample, float>) {
      for (int c = 0; c < channels; ++c) pixel[c] = lanes[c];
    } else {
      // Mixes of bytes stay within their range.
      using Whole [[gnu::vector_size(16)]] = int;
      const Whole rounded = __builtin_convertvector(lanes + 0.5F, Whole);
      for (int c = 0; c < channels; ++c) pixel[c] = static_cast<Sample>(rounded[c]);
    }
  }

  // The bilinear mix at (x, y), which count from the centre of the first pixel. The rim is
  // replicated.
  QUORLE_INLINE static Lanes sample(const cv::Mat& pixels, float x, float y) {
    x = std::min(std::max(0.0F, x), static_cast<float>(pixels.cols - 1));
    y = std::min(std::max(0.0F, y), static_cast<float>(pixels.rows - 1));
    const int left = static_cast<int>(x);
    const int top = static_cast<int>(y);
    const int right = std::min(left + 1, pixels.cols - 1);
    const float across = x - static_cast<float>(left);
    const std::uint8_t* upper_row = pixels.ptr(top);
    const std::uint8_t* lower_row = pixels.ptr(std::min(top + 1, pixels.rows - 1));
    const Lanes upper = mix(load(upper_row, left), load(upper_row, right), across);
    const Lanes lower = mix(load(lower_row, left), load(lower_row, right), across);
    return mix(upper, lower, y - static_cast<float>(top));
  }
};

// Calls `body(form)` with the PixelForm of a matrix type.
template <typename Body>
void with_pixel_form(int type, const Body& body) {
  switch (type) {
    case CV_8UC1: return body(PixelForm<std::uint8_t, 1>{});
    case CV_8UC3: return body(PixelForm<std::uint8_t, 3>{});
    case CV_8UC4: return body(PixelForm<std::uint8_t, 4>{});
    case CV_32FC1: return body(PixelForm<float, 1>{});
    case CV_32FC3: return body(PixelForm<float, 3>{});
    default: return body(PixelForm<float, 4>{});
  }
}

}  // namespace quorle::host
