// The method averages line integral convolutions over a fan of directions, each bent by the
// smoothing tensor. Along one of the tensor's eigenvectors all of them follow the same curve and
// differ only in length, so one walk with their mean kernel does the work of the whole fan. One
// such pass runs along the edges and, unless the anisotropy is full, another across them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "host/denoise.h"
#include "opencv_host/analysis/orientation_field.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/noise.h"
#include "opencv_host/core/planes.h"

namespace quorle::host {
namespace {

constexpr int most_steps = 48;
constexpr int fraction_bits = 8;  // Of positions and strides.
constexpr int one_pixel = 1 << fraction_bits;
constexpr int batch = 64;  // Curves that are walked side by side.

// A pixel's blue, green and red in the low word and its stride, as two 16-bit numbers, in the high
// one: a step along a curve is a single load.
using Texel = std::uint64_t;

// What all curves share, step by step from their pixel outwards.
struct Kernel {
  double step;  // In pixels, at full speed.
  std::vector<float> weights;
  // Where a step reads, from the curve. Shifts that spread over a pixel interpolate, on average.
  std::vector<cv::Point> shifts;
};

// Adds the weights of a straight run with a spread of `sigma` steps, which sum to 1 over both ways.
void add_run(std::vector<float>& weights, double sigma, const CurveSmoothing& settings) {
  std::vector<double> run(weights.size());
  double total = 0;
  for (std::size_t i = 0; i < run.size(); ++i) {
    const auto distance = static_cast<double>(i);
    const double inside = std::clamp(settings.gauss_precision * sigma - distance + 1, 0.0, 1.0);
    run[i] = settings.fast_approximation
                 ? inside
                 : inside * std::exp(-distance * distance / (2 * sigma * sigma + 1e-9));
    total += i == 0 ? run[i] : 2 * run[i];
  }
  for (std::size_t i = 0; i < run.size(); ++i) weights[i] += static_cast<float>(run[i] / total);
}

Kernel kernel_for(const CurveSmoothing& settings) {
  const double sigma = std::sqrt(2 * settings.amplitude);
  const double length = settings.gauss_precision * sigma;
  Kernel kernel{.step = std::max(settings.spatial_step, length / most_steps)};
  kernel.weights.resize(static_cast<std::size_t>(std::ceil(length / kernel.step)) + 1);
  // The other three quarters of the fan repeat the first.
  const int directions = cvRound(90 / settings.angular_step);
  for (int i = 0; i < directions; ++i) {
    const double angle = (i + 0.5) / directions * std::numbers::pi / 2;
    add_run(kernel.weights, sigma * std::cos(angle) / kernel.step, settings);
  }
  for (int i = 0; float& weight : kernel.weights) {
    weight /= static_cast<float>(directions);
    const auto shift = [&](int axis) {
      return settings.interpolation > 0 ? static_cast<int>(hash_position(i, axis, 0) % one_pixel)
                                        : one_pixel / 2;
    };
    kernel.shifts.emplace_back(shift(0), shift(1));
    ++i;
  }
  return kernel;
}

enum class Course { along_edges, across_edges };

// The speed falls with the tensor's trace t as (1 + t)^-power.
cv::Mat texels_of(const cv::Mat3b& colour, const OrientationField& field, Course course,
                  double step, double power) {
  // A matrix, since a vector this large would be cleared and paged in by a single core.
  cv::Mat texels(colour.size(), CV_8UC(sizeof(Texel)));
  for_each_row(colour.rows, [&](int y) {
    std::vector<float> tangents_x(colour.cols);
    std::vector<float> tangents_y(colour.cols);
    std::vector<float> slopes(colour.cols);
    field.row(y, tangents_x.data(), tangents_y.data(), slopes.data());
    for (int x = 0; x < colour.cols; ++x) {
      const cv::Point2f tangent(tangents_x[x], tangents_y[x]);
      const float slope = slopes[x];
      const float speed = std::pow(1 + 3 * slope * slope, static_cast<float>(-power));
      const cv::Point stride =
          (course == Course::along_edges ? tangent : cv::Point2f(-tangent.y, tangent.x)) *
          (static_cast<float>(step) * one_pixel * speed);
      const cv::Vec3b& pixel = colour(y, x);
      texels.ptr<Texel>(y)[x] = Texel{pixel[0]} | Texel{pixel[1]} << 8 | Texel{pixel[2]} << 16 |
                                Texel{static_cast<std::uint16_t>(stride.x)} << 32 |
                                Texel{static_cast<std::uint16_t>(stride.y)} << 48;
    }
  });
  return texels;
}

using Sums = std::array<std::array<float, batch>, 3>;

// Walks one way, +1 or -1, from a batch of pixels that starts at `first`.
QUORLE_VECTORISED void walk(const Texel* texels, cv::Size size, const Kernel& kernel,
                            cv::Point first, int way, Sums& __restrict sums) {
  int x[batch], y[batch], stride_x[batch], stride_y[batch], index[batch];
  Texel met[batch];
  for (int i = 0; i < batch; ++i) {
    x[i] = (first.x + i) * one_pixel;
    y[i] = first.y * one_pixel;
    stride_x[i] = stride_y[i] = 0;
  }
  for (std::size_t step = 0; step < kernel.weights.size(); ++step) {
    const cv::Point shift = step == 0 ? cv::Point() : kernel.shifts[step];
    // Both ways meet the pixel itself.
    const float weight = kernel.weights[step] * (step == 0 ? 0.5F : 1.0F);
    const int least_agreement = step == 0 && way < 0 ? 1 : 0;
    for (int i = 0; i < batch; ++i) {
      const int column = std::min(std::max((x[i] + shift.x) >> fraction_bits, 0), size.width - 1);
      const int row = std::min(std::max((y[i] + shift.y) >> fraction_bits, 0), size.height - 1);
      index[i] = row * size.width + column;
    }
    for (int i = 0; i < batch; ++i) met[i] = texels[index[i]];
    for (int i = 0; i < batch; ++i) {
      const auto colour = static_cast<int>(met[i]);
      const auto stride = static_cast<int>(met[i] >> 32);
      sums[0][i] += weight * static_cast<float>(colour & 255);
      sums[1][i] += weight * static_cast<float>(colour >> 8 & 255);
      sums[2][i] += weight * static_cast<float>(colour >> 16);
      const int next_x = stride << 16 >> 16;
      const int next_y = stride >> 16;
      const bool turned = next_x * stride_x[i] + next_y * stride_y[i] < least_agreement;
      stride_x[i] = turned ? -next_x : next_x;
      stride_y[i] = turned ? -next_y : next_y;
      x[i] += stride_x[i];
      y[i] += stride_y[i];
    }
  }
}

cv::Mat convolved(const cv::Mat& texels, const Kernel& kernel) {
  const cv::Size size = texels.size();
  cv::Mat3b result(size);
  for_each_strip(size.height, [&](cv::Range rows) {
    // Down a column of batches, whose curves cross the same cached pixels.
    for (int left = 0; left < size.width; left += batch) {
      for (int y = rows.start; y < rows.end; ++y) {
        Sums sums{};
        for (const int way : {1, -1}) walk(texels.ptr<Texel>(), size, kernel, {left, y}, way, sums);
        for (int i = 0; i < std::min(batch, size.width - left); ++i) {
          result(y, left + i) = cv::Vec3f(sums[0][i], sums[1][i], sums[2][i]);
        }
      }
    }
  });
  return result;
}

CurveSmoothing checked(const Call& call, const CurveSmoothing& given) {
  return {call.clamped("sharpness", given.sharpness, 0, 10),
          call.clamped("anisotropy", given.anisotropy, 0, 1),
          call.clamped("alpha", given.alpha, 0, 1000),
          call.clamped("sigma", given.sigma, 0, 1000),
          call.clamped("amplitude", given.amplitude, 0, 5000),
          call.clamped("spatial step", given.spatial_step, 0.1, 16),
          call.clamped("angular step", given.angular_step, 1, 90),
          call.clamped("Gaussian precision", given.gauss_precision, 0.1, 5),
          given.interpolation,
          given.fast_approximation};
}

}  // namespace

void cimg_blur_anisotropic(Image source, Image destination, const CurveSmoothing& settings) {
  const Call call("cimg_blur_anisotropic");
  const cv::Mat pixels = call.read(source);
  const CurveSmoothing held = checked(call, settings);
  if (held.amplitude == 0) return call.write(destination, pixels);
  cv::Mat colour = as_colour(pixels);
  const OrientationField field(colour, held.alpha, held.sigma);
  const Kernel kernel = kernel_for(held);
  const auto smooth = [&](Course course, double power) {
    colour = convolved(texels_of(colour, field, course, kernel.step, power), kernel);
  };
  const double power = held.sharpness / 2;
  smooth(Course::along_edges, power);
  if (held.anisotropy < 1) smooth(Course::across_edges, power / (1 - held.anisotropy));
  call.write(destination, in_form_of(with_channels(colour, pixels.channels()), pixels));
}

}  // namespace quorle::host
