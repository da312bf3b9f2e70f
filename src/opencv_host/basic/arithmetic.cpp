// Arithmetic that treats all samples alike, and the measures of an image.
#include "host/arithmetic.h"

#include <bit>
#include <cmath>

#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/measures.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// Far beyond any sample, yet small enough for OpenCV's conversions to int.
constexpr double largest_operand = 1e6;

template <typename Operation>
QUORLE_VECTORISED void map_floats(const float* in, float* out, std::size_t samples, float value,
                                  Operation operation) {
  // Floats are not clamped, so results below 0 or above 255 are kept, unlike in map_bytes.
  for (std::size_t i = 0; i < samples; ++i) out[i] = operation(in[i], value);
}

// Halves go to the even level, as in OpenCV's arithmetic: a float as large as the shift has no
// fraction.
template <typename Operation>
QUORLE_VECTORISED void map_bytes(const uchar* in, uchar* out, std::size_t samples, float value,
                                 Operation operation) {
  // From 2^23 on, neighbouring floats are 1 apart, so the addition itself rounds and leaves the
  // level in the lowest bits: 2.5 becomes 2 and 3.5 becomes 4. The level must be clamped first,
  // because the cast keeps only the low byte and 256 would turn into 0.
  constexpr float shift = 1 << 23;
  for (std::size_t i = 0; i < samples; ++i) {
    const float level = std::min(std::max(operation(in[i], value), 0.0F), 255.0F);
    out[i] = static_cast<uchar>(std::bit_cast<std::uint32_t>(level + shift));
  }
}

// Writes operation(sample, value) for every sample.
template <typename Operation>
void map_samples(const Call& call, Image source, Image destination, double value,
                 Operation operation) {
  const auto operand =
      static_cast<float>(call.clamped("the number", value, -largest_operand, largest_operand));
  call.write_mapped(destination, call.read(source), [&](const cv::Mat& in, cv::Mat& out) {
    // The strip is walked as one run of samples, which needs `in` and `out` to have no gaps
    // between their rows.
    const std::size_t samples = in.total() * in.channels();
    if (in.depth() == CV_8U) {
      map_bytes(in.data, out.data, samples, operand, operation);
    } else {
      map_floats(in.ptr<float>(), out.ptr<float>(), samples, operand, operation);
    }
  });
}

// Writes operation(a, b, out) for strips of the two images in one form.
template <typename Operation>
void combine(const Call& call, Image a, Image b, Image destination, Operation operation) {
  // The operand with more channels decides the channels of the result, but `a` alone decides its
  // depth. The order therefore matters even for add(): with an 8-bit `a`, a float `b` is reduced
  // to 8 bits before the sum.
  const int channels = std::max(call.read(a).channels(), call.read(b).channels());
  const cv::Mat first = with_channels(call.read(a), channels);
  const cv::Mat second = with_depth(with_channels(call.read(b), channels), first.depth());
  call.check_same_size(first, second);
  const cv::Mat result = call.room_in(destination, first.size(), first.type(), {&first, &second});
  // Each strip is a header onto the memory of `result` and already has the size and type of the
  // outcome, so OpenCV writes in place and does not allocate.
  for_each_strip(result.rows, [&](cv::Range rows) {
    operation(first.rowRange(rows), second.rowRange(rows), result.rowRange(rows));
  });
  call.write(destination, result);
}

template <typename Sample>
QUORLE_VECTORISED void colour_lengths(const Sample* in, float* out, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i) {
    const float blue = in[3 * i];
    const float green = in[3 * i + 1];
    const float red = in[3 * i + 2];
    out[i] = std::sqrt(blue * blue + green * green + red * red);
  }
}

// `channel` counts in the order blue, green, red. A grey image has only channel 0, which answers
// for all three.
double channel_mean(const Call& call, Image image, int channel) {
  const cv::Mat pixels = call.read(image);
  return mean_of(pixels)[pixels.channels() == 1 ? 0 : channel];
}

}  // namespace

// The difference is taken in floats and rounded once at the end: a byte of 10 against 12.5 gives
// 2.5, stored as 2.
void absdiff(Image source, double value, Image destination) {
  map_samples(Call("absdiff"), source, destination, value,
              [](float a, float b) { return std::abs(a - b); });
}

void add_f(Image source, double value, Image destination) {
  map_samples(Call("add_f"), source, destination, value, [](float a, float b) { return a + b; });
}

void multiply_f(Image source, double factor, Image destination) {
  map_samples(Call("multiply_f"), source, destination, factor,
              [](float a, float b) { return a * b; });
}

// Raises samples below `value` to it. Here and in min_f the destination comes before the number,
// the other way round from add_f.
void max_f(Image source, Image destination, double value) {
  map_samples(Call("max_f"), source, destination, value,
              [](float a, float b) { return a > b ? a : b; });
}

void min_f(Image source, Image destination, double value) {
  map_samples(Call("min_f"), source, destination, value,
              [](float a, float b) { return a < b ? a : b; });
}

// Bytes saturate, so 200 + 100 gives 255, and subtract() turns 100 - 200 into 0. Floats keep the
// plain result.
void add(Image a, Image b, Image destination) {
  combine(Call("add"), a, b, destination, [](const auto&... strips) { cv::add(strips...); });
}

void subtract(Image a, Image b, Image destination) {
  combine(Call("subtract"), a, b, destination,
          [](const auto&... strips) { cv::subtract(strips...); });
}

void setTo(Image image, double value) {
  const Call call("setTo");
  cv::Mat& pixels = call.stored(image).pixels;
  const double level = call.clamped("the number", value, -largest_operand, largest_operand);
  // One row is stored for the whole image, so code that reads stored pixels directly must let it
  // serve every row, as Strip in blend_modes.cpp does. The assignment replaces the buffer instead
  // of filling it, which leaves other cv::Mat headers on the old pixels unchanged.
  pixels = cv::Mat(1, pixels.cols, pixels.type(), cv::Scalar::all(level));
}

// The result is float even for bytes, because a length can reach 255 x sqrt(3), about 441.7. A
// pixel of (3, 4, 12) gives 13.
void euclidean_norm(Image source, Image destination) {
  const Call call("euclidean_norm");
  const cv::Mat pixels = with_channels(call.read(source), 3);
  call.write(destination, map_strips(pixels, CV_32FC1, [](const cv::Mat& in, cv::Mat& out) {
               if (in.depth() == CV_8U) {
                 colour_lengths(in.ptr<uchar>(), out.ptr<float>(), in.total());
               } else {
                 colour_lengths(in.ptr<float>(), out.ptr<float>(), in.total());
               }
             }));
}

double gmax(Image image) { return extremes_of(Call("gmax").read(image)).highest; }

double meanb(Image image) { return channel_mean(Call("meanb"), image, 0); }
double meang(Image image) { return channel_mean(Call("meang"), image, 1); }
double meanr(Image image) { return channel_mean(Call("meanr"), image, 2); }

// Rounds towards minus infinity, so -1.5 gives -2.
double fx_floor(double value) { return std::floor(Call("fx_floor").finite("the number", value)); }

}  // namespace quorle::host
