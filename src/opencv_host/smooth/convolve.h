// One-dimensional convolution, a row at a time: what the separable filters are made of.
#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// The weights of a symmetric kernel from its centre outwards.
using HalfKernel = std::vector<float>;
inline int radius_of(const HalfKernel& kernel) { return static_cast<int>(kernel.size()) - 1; }

// A Gaussian that sums to 1, cut off at `reach` sigmas. A sigma of 0 or less changes nothing.
HalfKernel gaussian_kernel(double sigma, double reach = 3);

// Where `index` lands in a line that is mirrored at both ends, end samples included, without limit.
constexpr int mirrored(int index, int length) {
  if (index >= 0 && index < length) return index;
  const int folded = (index < 0 ? -1 - index : index) % (2 * length);
  return folded < length ? folded : 2 * length - 1 - folded;
}

// Fills `margin` pixels before and after a row with its mirror image.
void mirror_margins(float* row, int width, int channels, int margin);

// Row `y` of 8-bit or float `pixels`, convolved down the columns.
void convolve_down(const cv::Mat& pixels, int y, const HalfKernel& kernel, float* out);

// The same for float rows given by pointer: `centre[tap]` for taps from -radius to radius, each
// `count` samples long.
void convolve_down(const float* const* centre, int count, const HalfKernel& kernel, float* out);

// A row convolved along itself. Its margins must be filled as far as the kernel's radius.
void convolve_along(const float* row, int width, int channels, const HalfKernel& kernel,
                    float* out);

}  // namespace quorle::host
