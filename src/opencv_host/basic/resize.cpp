// Resampling is separable: a filter down the columns and one along the rows. Both run on a few
// float rows that stay in the cache, so nothing of the picture's size is made but the result.
#include "opencv_host/basic/resize.h"

#include <cmath>
#include <vector>

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include "host/geometry.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/lasting_work.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// Whatever its channels, a pixel is moved as four floats; the next one overwrites the surplus.
constexpr int lanes = 4;

// Added to the alpha as a weight, so that colours survive where everything is transparent.
constexpr float trace = 1e-3F;

// `mix_rows` names its four rows one by one, so this number cannot change alone.
constexpr int cubic_taps = 4;

// Keys' cubic, as sharp as OpenCV's.
double cubic(double distance) {
  constexpr double a = -0.75;
  const double d = std::abs(distance);
  // Half a pixel away the weight is 0.59375, and one and a half away -0.09375; two of each add up
  // to 1. The outer piece does not return to 0 by itself beyond 2, so callers must stay within
  // that distance.
  return d <= 1 ? ((a + 2) * d - (a + 3)) * d * d + 1 : a * (((d - 5) * d + 8) * d - 4);
}

// For each pixel of a resampled line, the weights of `taps` neighbours in the source line.
class LineFilter {
 public:
  // A longer line is interpolated with the cubic, and a shorter one averages the stretch of source
  // that each pixel covers. At equal lengths the average comes down to one tap of weight 1.
  LineFilter(int from, int to) {
    // A stretch of broken length can touch two pixels more than its whole part. From 10 to 4 each
    // pixel covers 2.5, so there is room for 4 taps, and those not needed keep weight 0.
    const int area_taps = from / to + (from % to == 0 ? 0 : 2);
    taps = std::min(from, to > from ? cubic_taps : area_taps);
    weights_.resize(static_cast<std::size_t>(to) * taps);
    for (int index = 0; index < to; ++index) {
      const double start = static_cast<double>(index) * from / to;
      const double end = static_cast<double>(index + 1) * from / to;
      // Positions count from the left edge of a pixel, but `at` stands for its centre, hence the
      // half.
      const double centre = (start + end) / 2 - 0.5;
      const int lowest = to > from ? cvFloor(centre) - 1 : cvFloor(start);
      const int highest = to > from ? lowest + cubic_taps - 1 : cvCeil(end) - 1;
      // All taps from here on lie inside the line, so the filters can read them without a check.
      first.push_back(std::clamp(lowest, 0, from - taps));
      for (int at = lowest; at <= highest; ++at) {
        // From 10 to 4, pixel 1 covers 2.5 to 5: half of source pixel 2 and all of 3 and 4, with
        // the weights 0.2, 0.4 and 0.4.
        const double covered = std::min(at + 1.0, end) - std::max(at + 0.0, start);
        // Neighbours beyond the line add their weight to its end pixel, as if that were repeated.
        // From 4 to 8, pixel 0 asks for -2 to 1, and the weights of -2, -1 and 0 all go to source
        // pixel 0.
        weights_[index * taps + std::clamp(at, 0, from - 1) - first.back()] +=
            static_cast<float>(to > from ? cubic(at - centre) : covered / (end - start));
      }
    }
  }

  const float* weights(int index) const { return weights_.data() + index * taps; }

  // Never more than the source line has pixels, so a short line can have fewer than `cubic_taps`
  // even when it grows.
  int taps;
  std::vector<int> first;

 private:
  std::vector<float> weights_;
};

// Adds `weight` times a row of pixels to `sums`. Four channels are summed with the colours
// multiplied by the alpha.
template <typename Sample>
QUORLE_VECTORISED void add_row(const Sample* __restrict in, float weight, float* __restrict sums,
                               int width, int channels) {
  if (channels != 4) {
    for (int i = 0; i < width * channels; ++i) sums[i] += weight * static_cast<float>(in[i]);
    return;
  }
  for (int i = 0; i < width * 4; i += 4) {
    const float alpha = std::max(static_cast<float>(in[i + 3]), 0.0F);
    // A clear pixel of colour 200 adds 0.2 at weight 1, which `store_row` divides by the trace to
    // get 200 again. Beside an opaque pixel it hardly counts, so edges take no tint from hidden
    // colours.
    for (int c = 0; c < 3; ++c) sums[i + c] += weight * (alpha + trace) * in[i + c];
    sums[i + 3] += weight * alpha;
  }
}

template <typename Sample>
QUORLE_VECTORISED void store_row(const float* __restrict sums, Sample* __restrict out, int width,
                                 int channels) {
  if (channels != 4) {
    for (int i = 0; i < width * channels; ++i) out[i] = to_sample<Sample>(sums[i]);
    return;
  }
  for (int i = 0; i < width * 4; i += 4) {
    // The cubic has negative weights, which can push the alpha below 0. Cut off there, the divisor
    // is never smaller than the trace.
    const float alpha = std::max(sums[i + 3], 0.0F);
    const float gain = 1 / (alpha + trace);
    for (int c = 0; c < 3; ++c) out[i + c] = to_sample<Sample>(sums[i + c] * gain);
    out[i + 3] = to_sample<Sample>(alpha);
  }
}

// A `known_taps` other than 0 is the filter's count of taps, which lets the loop over them unroll.
template <int known_taps>
QUORLE_INLINE void filter_with(const LineFilter& filter, const float* in, float* out,
                               int channels) {
  const int taps = known_taps > 0 ? known_taps : filter.taps;
  const float* weights = filter.weights(0);
  for (const int first : filter.first) {
    const float* pixel = in + first * channels;
    cv::v_float32x4 sum = cv::v_load(pixel) * cv::v_setall_f32(weights[0]);
    for (int k = 1; k < taps; ++k)
      sum += cv::v_load(pixel + k * channels) * cv::v_setall_f32(weights[k]);
    // This writes four floats whatever the channels, so the pixels must be stored from left to
    // right.
    cv::v_store(out, sum);
    out += channels;
    weights += taps;
  }
}

QUORLE_VECTORISED void filter_along(const LineFilter& filter, const float* in, float* out,
                                    int channels) {
  switch (filter.taps) {
    case 2: return filter_with<2>(filter, in, out, channels);
    case 3: return filter_with<3>(filter, in, out, channels);
    case 4: return filter_with<4>(filter, in, out, channels);
    default: return filter_with<0>(filter, in, out, channels);
  }
}

QUORLE_VECTORISED void mix_rows(const float* const (&rows)[cubic_taps], const float* weights,
                                float* __restrict out, int samples) {
  const auto [a, b, c, d] = rows;
  for (int i = 0; i < samples; ++i)
    out[i] = weights[0] * a[i] + weights[1] * b[i] + weights[2] * c[i] + weights[3] * d[i];
}

// Filtering along a row is the dearer step, so it is done on the side that has fewer rows.
template <typename Sample>
class Resampler {
 public:
  Resampler(const cv::Mat& source, cv::Size size) : source_(source), size_(size) {}

  cv::Mat run() const {
    cv::Mat result(size_, source_.type());
    // A taller result is made from source rows that are filtered along once and then reused;
    // otherwise the result has no more rows than the source and is filtered along last. The ring
    // needs four taps, so a source of fewer than four rows takes the other way even when it grows.
    const bool grows = size_.height > source_.rows && down_.taps == cubic_taps;
    // The more source rows each result row reads, the shorter the strip: 8 taps give 4 rows, and
    // more than 32 give 1.
    const int strip_rows = grows ? 32 : std::clamp(32 / down_.taps, 1, 16);
    for_each_strip(
        size_.height,
        [&](cv::Range rows) {
          grows ? along_then_down(rows, result) : down_then_along(rows, result);
        },
        strip_rows);
    return result;
  }

 private:
  std::vector<float> row_of(int width) const {
    // The last pixel is also loaded and stored as four floats, and the extra room keeps that
    // inside the vector.
    return std::vector<float>(width * channels_ + lanes);
  }

  void down_then_along(cv::Range rows, cv::Mat& result) const {
    std::vector<float> sums = row_of(source_.cols);
    std::vector<float> line = row_of(size_.width);
    for (int y = rows.start; y < rows.end; ++y) {
      std::ranges::fill(sums, 0.0F);
      for (int k = 0; k < down_.taps; ++k) {
        // Spare taps of an average have weight 0, and skipping them saves a pass over a whole
        // source row.
        if (const float weight = down_.weights(y)[k]; weight != 0)
          add_source_row(down_.first[y] + k, weight, sums);
      }
      filter_along(along_, sums.data(), line.data(), channels_);
      store_row(line.data(), result.ptr<Sample>(y), size_.width, channels_);
    }
  }

  void along_then_down(cv::Range rows, cv::Mat& result) const {
    std::vector<float> loaded = row_of(source_.cols);
    std::vector<float> line = row_of(size_.width);
    std::vector<std::vector<float>> ring(cubic_taps, line);
    // Four rows in succession fall into four different slots, so a new row replaces the one that
    // has just dropped out of reach.
    const auto filtered = [&](int row) { return ring[row % cubic_taps].data(); };
    // Each strip fills a ring of its own from its first row on, so strips do not depend on one
    // another.
    for (int y = rows.start, next = down_.first[y]; y < rows.end; ++y) {
      const int top = down_.first[y];
      // In a growing picture `first` never falls and rises by at most 1 from row to row, so no row
      // is skipped and most are already there.
      for (; next < top + cubic_taps; ++next) {
        // `add_source_row` adds to what is there, so the row before must be cleared. The colours
        // stay multiplied by the alpha until `store_row`.
        std::ranges::fill(loaded, 0.0F);
        add_source_row(next, 1, loaded);
        filter_along(along_, loaded.data(), filtered(next), channels_);
      }
      mix_rows({filtered(top), filtered(top + 1), filtered(top + 2), filtered(top + 3)},
               down_.weights(y), line.data(), size_.width * channels_);
      store_row(line.data(), result.ptr<Sample>(y), size_.width, channels_);
    }
  }

  void add_source_row(int y, float weight, std::vector<float>& sums) const {
    add_row(source_.ptr<Sample>(y), weight, sums.data(), source_.cols, channels_);
  }

  // Only a reference, so the source must outlive the resampler. The filters below are built from
  // this and `size_`, and must stay declared after them.
  const cv::Mat& source_;
  cv::Size size_;
  int channels_ = source_.channels();
  LineFilter along_{source_.cols, size_.width};
  LineFilter down_{source_.rows, size_.height};
};

}  // namespace

cv::Mat resized(const cv::Mat& pixels, cv::Size size) {
  if (size == pixels.size()) return pixels;
  CV_Assert((pixels.depth() == CV_8U || pixels.depth() == CV_32F) && pixels.channels() <= lanes);
  return pixels.depth() == CV_8U ? Resampler<uchar>(pixels, size).run()
                                 : Resampler<float>(pixels, size).run();
}

cv::Mat reduced_to(const cv::Mat& pixels, int length) {
  const double scale =
      std::min(1.0, static_cast<double>(length) / std::max(pixels.cols, pixels.rows));
  // A very long, thin picture keeps at least one pixel: 5000 x 2 reduced to 100 gives 100 x 1.
  const auto side = [&](int full) { return std::max(1, cvRound(full * scale)); };
  return resized(pixels, {side(pixels.cols), side(pixels.rows)});
}

void resize(Image source, Image destination, Size size) {
  const Call call("resize");
  const cv::Mat pixels = call.read(source);
  const cv::Size wanted = call.pixels(size);
  call.write(destination, once_a_run(pixels, "resize", {1.0 * wanted.width, 1.0 * wanted.height},
                                     [&] { return resized(pixels, wanted); }));
}

// Unlike `resize`, this does not weight colours by their alpha, so the colours of clear pixels mix
// into their neighbours.
void resize_interp(Image source, Image destination, Size size, Interpolation interpolation) {
  const Call call("resize_interp");
  cv::Mat pixels = call.read(source);
  if (const cv::Size wanted = call.pixels(size); wanted != pixels.size())
    cv::resize(pixels, pixels, wanted, 0, 0, static_cast<int>(interpolation));
  call.write(destination, pixels);
}

}  // namespace quorle::host
