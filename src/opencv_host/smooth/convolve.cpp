/*
 * Convolves rows of samples with symmetric kernels, down the columns or along the row, and
 * supplies the Gaussian weights and mirrored margins for it. The public functions differ only in
 * how they find the samples at a given tap; each passes that as `line` to `convolve`, which works
 * through the row in fixed blocks. Output must not overlap the input, since some samples are
 * computed twice.
 */
#include "opencv_host/smooth/convolve.h"

#include <algorithm>
#include <cmath>

#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// The sums of a block stay in vector registers while the taps go by.
constexpr int block = 64;

// `line(offset)` gives the samples that lie `offset` taps from the centre.
template <int Count, typename Line>
QUORLE_INLINE void convolve_block(const Line& line, const HalfKernel& kernel, int first,
                                  float* __restrict out) {
  float sums[Count];
  const auto* centre = line(0) + first;
  for (int i = 0; i < Count; ++i) sums[i] = kernel[0] * static_cast<float>(centre[i]);
  for (int tap = 1; tap <= radius_of(kernel); ++tap) {
    const auto* before = line(-tap) + first;
    const auto* after = line(tap) + first;
    const float weight = kernel[tap];
    // Equal weights let both sides be added first, which saves a multiplication. Two 8-bit samples
    // add up as int, so 255 + 255 does not wrap.
    for (int i = 0; i < Count; ++i) sums[i] += weight * static_cast<float>(before[i] + after[i]);
  }
  for (int i = 0; i < Count; ++i) out[first + i] = sums[i];
}

template <typename Line>
QUORLE_INLINE void convolve(const Line& line, const HalfKernel& kernel, int count, float* out) {
  if (count < block) {
    for (int i = 0; i < count; ++i) convolve_block<1>(line, kernel, i, out);
    return;
  }
  // The last block overlaps the one before it.
  for (int i = 0; i < count; i += block) {
    // With 100 samples the blocks start at 0 and 36, and samples 36 to 63 are simply worked out
    // again. Rows shorter than a block cannot do this and go one by one above.
    convolve_block<block>(line, kernel, std::min(i, count - block), out);
  }
}

template <typename Sample>
QUORLE_INLINE void convolve_rows(const cv::Mat& pixels, int y, const HalfKernel& kernel,
                                 float* out) {
  const int radius = radius_of(kernel);
  cv::AutoBuffer<const Sample*> rows(2 * radius + 1);
  // Points at the middle of the array, so taps from -radius to radius are valid indices.
  const Sample** centre = rows.data() + radius;
  for (int tap = -radius; tap <= radius; ++tap) {
    centre[tap] = pixels.ptr<Sample>(mirrored(y + tap, pixels.rows));
  }
  convolve([centre](int tap) { return centre[tap]; }, kernel, pixels.cols * pixels.channels(), out);
}

}  // namespace

HalfKernel gaussian_kernel(double sigma, double reach) {
  constexpr double least_sigma = 0.1;
  // Also keeps a sigma of 0 away from the division below.
  if (sigma < least_sigma) return {1};
  HalfKernel kernel(static_cast<std::size_t>(std::ceil(reach * sigma)) + 1);
  double sum = -1;  // The centre, of weight 1, has no twin.
  for (int tap = 0; tap <= radius_of(kernel); ++tap) {
    kernel[tap] = static_cast<float>(std::exp(-0.5 * tap * tap / (sigma * sigma)));
    sum += 2 * kernel[tap];
  }
  // For sigma 1 and reach 3 the radius is 3, the sum about 2.506 and the centre weight about
  // 0.399.
  for (float& weight : kernel) weight = static_cast<float>(weight / sum);
  return kernel;
}

void mirror_margins(float* row, int width, int channels, int margin) {
  for (int i = 0; i < margin; ++i) {
    for (const int x : {-1 - i, width + i}) {
      // Reads only from inside the row, even for a margin wider than the row. In a row of 4,
      // pixels -1 and -2 copy 0 and 1, and pixel 4 copies 3.
      std::copy_n(row + mirrored(x, width) * channels, channels, row + x * channels);
    }
  }
}

QUORLE_VECTORISED void convolve_down(const cv::Mat& pixels, int y, const HalfKernel& kernel,
                                     float* out) {
  if (pixels.depth() == CV_8U) {
    convolve_rows<uchar>(pixels, y, kernel, out);
  } else {
    convolve_rows<float>(pixels, y, kernel, out);
  }
}

QUORLE_VECTORISED void convolve_down(const float* const* centre, int count,
                                     const HalfKernel& kernel, float* out) {
  convolve([centre](int tap) { return centre[tap]; }, kernel, count, out);
}

QUORLE_VECTORISED void convolve_along(const float* row, int width, int channels,
                                      const HalfKernel& kernel, float* out) {
  // A tap moves by a whole pixel, so channels do not mix.
  convolve([=](int tap) { return row + tap * channels; }, kernel, width * channels, out);
}

}  // namespace quorle::host
