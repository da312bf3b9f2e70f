#include "host/radial_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/core/hal/intrin.hpp>

#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

constexpr double most_copies = 512;

// Linear interpolation between two neighbours on a line.
struct Between {
  int first;
  int second;
  float share;
};

// Where the pixel `index` of a line comes from under a zoom about `centre`; the ends repeat.
Between zoomed(int index, int length, double centre, double zoom) {
  const double position = std::clamp(centre + (index - centre) * zoom, 0.0, length - 1.0);
  const int first = static_cast<int>(position);
  return {first, std::min(first + 1, length - 1), static_cast<float>(position - first)};
}

QUORLE_VECTORISED void mix_two_rows(const cv::Mat& pixels, Between rows, float weight,
                                    float* __restrict out) {
  const auto* upper = pixels.ptr<float>(rows.first);
  const auto* lower = pixels.ptr<float>(rows.second);
  for (int i = 0, count = pixels.cols * pixels.channels(); i < count; ++i) {
    out[i] = weight * (upper[i] + (lower[i] - upper[i]) * rows.share);
  }
}

// The mean of `pixels` at each of `zooms`.
cv::Mat mean_of_zooms(const cv::Mat& pixels, cv::Point2d centre, const std::vector<double>& zooms) {
  // Whatever its channels, a pixel is moved as four floats; the next one overwrites the surplus.
  constexpr int lanes = 4;
  const int copies = static_cast<int>(zooms.size());
  const int channels = pixels.channels();
  const int row_size = pixels.cols * channels;
  const int stride = row_size + 2 * lanes;
  struct Tap {
    int offset;
    float share;
  };
  std::vector<Tap> taps;
  for (int x = 0; x < pixels.cols; ++x) {
    for (int k = 0; k < copies; ++k) {
      const Between columns = zoomed(x, pixels.cols, centre.x, zooms[k]);
      taps.push_back({k * stride + columns.first * channels, columns.share});
    }
  }
  cv::Mat result(pixels.size(), pixels.type());
  for_each_strip(pixels.rows, [&](cv::Range rows) {
    cv::Mat1f scratch = cv::Mat1f::zeros(copies + 1, stride);
    const float* mixed = scratch[0];
    for (int y = rows.start; y < rows.end; ++y) {
      for (int k = 0; k < copies; ++k) {
        mix_two_rows(pixels, zoomed(y, pixels.rows, centre.y, zooms[k]),
                     1.0F / static_cast<float>(copies), scratch[k]);
      }
      float* out = scratch[copies];
      for (const Tap *tap = taps.data(), *end = tap + taps.size(); tap < end; out += channels) {
        cv::v_float32x4 sum = cv::v_setzero_f32();
        for (const Tap* last = tap + copies; tap < last; ++tap) {
          const cv::v_float32x4 left = cv::v_load(mixed + tap->offset);
          const cv::v_float32x4 right = cv::v_load(mixed + tap->offset + channels);
          sum += left + (right - left) * cv::v_setall_f32(tap->share);
        }
        cv::v_store(out, sum);
      }
      std::copy_n(scratch[copies], row_size, result.ptr<float>(y));
    }
  });
  return result;
}

// Up to three small factors whose product is near `count`.
std::vector<int> factors_near(double count) {
  std::vector<int> factors;
  for (int left = count <= 6 ? 1 : count <= 36 ? 2 : 3; left > 0; --left) {
    factors.push_back(cvRound(std::pow(count, 1.0 / left)));
    count /= factors.back();
  }
  return factors;
}

}  // namespace

void radial_blur(Image source, Image destination, RadialBlur blur) {
  const Call call("radial_blur");
  const double amount = call.clamped("amount", blur.amount, 0, 4);
  const double copies = std::round(call.clamped("iterations", blur.iterations, 1, most_copies));
  cv::Mat pixels = as_floats(call.read(source));
  constexpr double far = 1000;
  const cv::Point2d centre(call.clamped("offx", blur.offx, -far, far) * pixels.cols / 2 - 0.5,
                           call.clamped("offy", blur.offy, -far, far) * pixels.rows / 2 - 0.5);
  if (amount > 0 && copies > 1) {
    // Zooms multiply, so passes of a, b and c copies, each filling the gaps of the last, make abc.
    double span = amount;
    for (const int count : factors_near(copies)) {
      span /= count;
      std::vector<double> zooms(count);
      for (int k = 0; k < count; ++k) zooms[k] = std::exp(span * (k - (count - 1) / 2.0));
      pixels = mean_of_zooms(pixels, centre, zooms);
    }
  }
  call.write(destination, pixels);
}

}  // namespace quorle::host
