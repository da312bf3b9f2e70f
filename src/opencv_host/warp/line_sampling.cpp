#include "opencv_host/warp/line_sampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// Pixels go through in batches, so that all but the fetching runs on vectors.
constexpr int batch = 64;
constexpr int weight_bits = 10;
constexpr int full_weight = 1 << weight_bits;

// Along one axis: the pixel before each position, and the weight of the one after it.
struct Places {
  QUORLE_INLINE Places(double first, double step, int length) {
    const int whole = cvFloor(first);
    const auto start = static_cast<float>((first - whole) * full_weight + 0.5);
    const auto stride = static_cast<float>(step * full_weight);
    for (int i = 0; i < batch; ++i) {
      const int fixed =
          std::clamp(whole * full_weight +
                         static_cast<int>(std::floor(start + stride * static_cast<float>(i))),
                     0, (length - 1) * full_weight);
      before[i] = std::min(fixed >> weight_bits, length - 2);
      weight[i] = fixed - before[i] * full_weight;
    }
  }

  int before[batch];
  int weight[batch];
};

// Two neighbours of a row, each in the low three bytes of a word.
struct Neighbours {
  // The second is read from a byte early, so that no read passes the image's end.
  QUORLE_INLINE void fetch(int i, const std::uint8_t* pixel) {
    std::memcpy(&left[i], pixel, 4);
    std::memcpy(&right_and_a_byte[i], pixel + 2, 4);
  }

  QUORLE_INLINE int mix(int i, int channel, int weight) const {
    const auto a = static_cast<int>(left[i] >> (8 * channel) & 255);
    const auto b = static_cast<int>(right_and_a_byte[i] >> (8 * channel + 8) & 255);
    return a * full_weight + (b - a) * weight;
  }

  std::uint32_t left[batch];
  std::uint32_t right_and_a_byte[batch];
};

QUORLE_VECTORISED void sample_batch(const cv::Mat& source, cv::Point2d first, cv::Point2d step,
                                    std::uint8_t* __restrict out) {
  const Places columns(first.x, step.x, source.cols);
  const Places rows(first.y, step.y, source.rows);
  const std::uint8_t* pixels = source.data;
  const std::size_t pitch = source.step;
  Neighbours upper;
  Neighbours lower;
  for (int i = 0; i < batch; ++i) {
    const std::uint8_t* pixel = pixels + rows.before[i] * pitch + columns.before[i] * 3;
    upper.fetch(i, pixel);
    lower.fetch(i, pixel + pitch);
  }
  for (int i = 0; i < batch; ++i) {
    for (int channel = 0; channel < 3; ++channel) {
      const int above = upper.mix(i, channel, columns.weight[i]);
      const int below = lower.mix(i, channel, columns.weight[i]);
      const int level = above * full_weight + (below - above) * rows.weight[i];
      out[3 * i + channel] =
          static_cast<std::uint8_t>((level + full_weight * full_weight / 2) >> (2 * weight_bits));
    }
  }
}

}  // namespace

void sample_line(const cv::Mat& source, cv::Point2d first, cv::Point2d step, int count,
                 std::uint8_t* out) {
  int done = 0;
  for (; done + batch <= count; done += batch) {
    sample_batch(source, first + step * done, step, out + 3 * done);
  }
  if (done == count) return;
  std::uint8_t rest[3 * batch];
  sample_batch(source, first + step * done, step, rest);
  std::copy_n(rest, 3 * (count - done), out + 3 * done);
}

}  // namespace quorle::host
