/*
 * Measures how steeply a blurred picture changes at each pixel. Strips of rows run independently,
 * each with its own window and row of floats; every channel adds its Sobel magnitude to that row,
 * which is then scaled and stored as bytes.
 */
#include "opencv_host/edges/edge_strength.h"

#include <algorithm>
#include <cmath>

#include "host/edges.h"
#include "opencv_host/analysis/row_window.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

constexpr int strip_rows = 32;

QUORLE_VECTORISED void add_channel(Neighbourhood around, int width, Channels channels,
                                   float* __restrict strength) {
  for (int x = 0; x < width; ++x) {
    const float dx = around.dx(x, sobel);
    const float dy = around.dy(x, sobel);
    const float magnitude = std::sqrt(dx * dx + dy * dy);
    const float so_far = strength[x];
    // Channels of magnitude 3 and 5 give 8 when summed, otherwise 5.
    strength[x] = channels == Channels::summed ? so_far + magnitude : std::max(so_far, magnitude);
  }
}

QUORLE_VECTORISED void store_scaled(const float* strength, int width, float scale,
                                    uchar* __restrict out) {
  for (int x = 0; x < width; ++x) out[x] = to_byte(strength[x] * scale);
}

}  // namespace

cv::Mat edge_strength(const cv::Mat& pixels, double sigma, double scale, Channels channels) {
  const Presmoothed image(pixels, sigma);
  cv::Mat1b result(pixels.size());
  const auto strip = [&](cv::Range rows) {
    RowWindow window(image, rows.start);
    cv::Mat1f strength(1, pixels.cols);
    for (int y = rows.start; y < rows.end; ++y) {
      // The window has to move on once per row, before its channels are read.
      window.advance();
      // The channels build on what the row holds, so it must not keep the values of the row above.
      std::fill_n(strength[0], pixels.cols, 0.0F);
      for (int c = 0; c < image.pixels.channels(); ++c) {
        add_channel(window.channel(c), pixels.cols, channels, strength[0]);
      }
      store_scaled(strength[0], pixels.cols, static_cast<float>(scale), result[y]);
    }
  };
  for_each_strip(pixels.rows, strip, strip_rows);
  return result;
}

void gradient_norm(Image source, Image destination, double blur, double scale) {
  const Call call("gradient_norm");
  constexpr double saturating_scale = 1e6;
  // The blur is twice the sigma: 3 blurs with a sigma of 1.5. The scale is bounded so that it
  // stays finite as a float.
  call.write(destination,
             edge_strength(call.read(source), call.finite("blur", blur) / 2,
                           call.clamped("scale", scale, 0, saturating_scale), Channels::largest));
}

}  // namespace quorle::host
