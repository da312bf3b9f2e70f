/*
 * Sharpens by subtracting a multiple of each sample's Laplacian. A first pass finds the largest
 * absolute Laplacian over all rows and colour channels, and a second applies one gain scaled by
 * it, so the steepest sample moves by the amplitude before any rounding to bytes.
 */
#include "host/sharpen.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/sharpen/laplacian.h"

namespace quorle::host {
namespace {

constexpr double largest_amplitude = 1e7;
// Below this, all that a picture's Laplacian holds is the rounding of an earlier blur.
constexpr float flat_laplacian = 2e-3F;

// The maxima build up from row to row, so `peaks` must start at zero.
template <typename Sample>
QUORLE_VECTORISED void raise_peaks(const cv::Mat& pixels, int y, float* peaks) {
  for_each_laplacian<Sample>(pixels, y, [=](int i, float, float laplacian) {
    peaks[i] = std::max(peaks[i], std::abs(laplacian));
  });
}

template <typename Sample>
float peak_laplacian(const cv::Mat& pixels) {
  // One slot per strip lets strips run at once without a lock; the extra slot takes a partial last
  // strip and keeps the vector from being empty.
  std::vector<float> strip_peaks(pixels.rows / default_strip_rows + 1);
  for_each_strip(pixels.rows, [&](cv::Range rows) {
    // A peak per column, because a float maximum along the row does not vectorise.
    std::vector<float> peaks(pixels.cols * pixels.channels());
    for (int y = rows.start; y < rows.end; ++y) raise_peaks<Sample>(pixels, y, peaks.data());
    strip_peaks[rows.start / default_strip_rows] = std::ranges::max(peaks);
  });
  return std::ranges::max(strip_peaks);
}

template <typename Sample>
QUORLE_VECTORISED void sharpen_row(const cv::Mat& pixels, int y, float gain, Sample* out) {
  for_each_laplacian<Sample>(pixels, y, [=](int i, float sample, float laplacian) {
    const float sharp = sample - gain * laplacian;
    if constexpr (std::is_same_v<Sample, float>) {
      out[i] = sharp;
    } else {
      out[i] = to_byte(sharp);
    }
  });
}

template <typename Sample>
cv::Mat sharpened(const cv::Mat& pixels, double amplitude) {
  const float peak = peak_laplacian<Sample>(pixels);
  // Also keeps the division below away from zero. Byte Laplacians are whole numbers, so for them
  // only an entirely flat picture stops here.
  if (peak < flat_laplacian) return pixels;
  // With amplitude 50 and peak 200 the gain is 0.25: a sample of 100 among neighbours of 50 has
  // Laplacian -200 and becomes 150.
  const float gain = static_cast<float>(amplitude) / peak;
  // A separate picture, because neighbouring rows must still read the unsharpened samples.
  cv::Mat result(pixels.size(), pixels.type());
  for_each_row(pixels.rows, [&](int y) { sharpen_row(pixels, y, gain, result.ptr<Sample>(y)); });
  return result;
}

void inverse_diffusion(const Call& call, Image source, Image destination, double amplitude) {
  const cv::Mat pixels = call.read(source);
  amplitude = call.clamped("amplitude", amplitude, 0, largest_amplitude);
  if (amplitude == 0) return call.write(destination, pixels);
  // Every depth other than bytes is read as float.
  const auto kernel = pixels.depth() == CV_8U ? sharpened<uchar> : sharpened<float>;
  call.write(destination, with_alpha_of(kernel(without_alpha(pixels), amplitude), pixels));
}

}  // namespace

void sharpen(Image image, double amplitude) {
  inverse_diffusion(Call("sharpen"), image, image, amplitude);
}

void cimg_sharpen(Image source, Image destination, double amplitude) {
  const Call call("cimg_sharpen");
  call.check_offered(Optional::cimg_sharpen);
  inverse_diffusion(call, source, destination, amplitude);
}

}  // namespace quorle::host
