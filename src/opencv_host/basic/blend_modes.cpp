#include <algorithm>
#include <cmath>

#include "host/blend.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"

namespace quorle::host {
namespace {

using Byte = std::uint8_t;
using Kernel = void (*)(const Byte* top, const Byte* base, Byte* out, std::size_t samples);

QUORLE_INLINE Byte multiply(Byte top, Byte base) { return over_255(top * base); }
QUORLE_INLINE Byte screen(Byte top, Byte base) { return 255 - multiply(255 - top, 255 - base); }
QUORLE_INLINE Byte darken(Byte top, Byte base) { return top < base ? top : base; }
QUORLE_INLINE Byte lighten(Byte top, Byte base) { return top > base ? top : base; }
QUORLE_INLINE Byte difference(Byte top, Byte base) {
  return lighten(top, base) - darken(top, base);
}
QUORLE_INLINE Byte addition(Byte top, Byte base) { return top + darken(base, 255 - top); }

QUORLE_INLINE Byte grain_merge(Byte top, Byte base) {
  const auto sum = static_cast<std::int16_t>(top + base - 128);
  return static_cast<Byte>(sum < 0 ? 0 : sum > 255 ? 255 : sum);
}

// The screen half is the multiply half of the inverted samples, so one product serves both.
QUORLE_INLINE Byte hardlight(Byte top, Byte base) {
  const Byte inversion = top < 128 ? 0 : 255;
  return inversion ^ multiply(2 * (top ^ inversion), base ^ inversion);
}

QUORLE_INLINE Byte overlay(Byte top, Byte base) { return hardlight(base, top); }

// A divisor of almost 0 in place of 0 saturates every base but black, as the formula wants.
QUORLE_INLINE Byte dodge(Byte top, Byte base) {
  return to_byte(static_cast<float>(255 * base) / (static_cast<float>(255 - top) + 1e-10F));
}

QUORLE_INLINE Byte burn(Byte top, Byte base) { return 255 - dodge(255 - top, 255 - base); }

QUORLE_INLINE Byte softlight(Byte top, Byte base) {
  const float b = static_cast<float>(base) * (1.0F / 255);
  const float strength = static_cast<float>(top) * (2.0F / 255) - 1;
  const float lifted = b <= 0.25F ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
  return to_byte(255 * (b + strength * (strength <= 0 ? b * (1 - b) : lifted - b)));
}

template <Byte (*mode)(Byte, Byte)>
QUORLE_VECTORISED void per_sample(const Byte* top, const Byte* base, Byte* out,
                                  std::size_t samples) {
  for (std::size_t i = 0; i < samples; ++i) out[i] = mode(top[i], base[i]);
}

QUORLE_INLINE float highest(const Byte* pixel) {
  return lighten(lighten(pixel[0], pixel[1]), pixel[2]);
}
QUORLE_INLINE float lowest(const Byte* pixel) {
  return darken(darken(pixel[0], pixel[1]), pixel[2]);
}

// Scaling all channels alike keeps hue and saturation; the offset turns a black base grey.
QUORLE_VECTORISED void value(const Byte* top, const Byte* base, Byte* __restrict out,
                             std::size_t samples) {
  constexpr float offset = 1e-6F;
  for (std::size_t i = 0; i < samples; i += 3) {
    const float gain = highest(top + i) / (highest(base + i) + offset);
    for (std::size_t c = i; c < i + 3; ++c)
      out[c] = to_byte((static_cast<float>(base[c]) + offset) * gain);
  }
}

// In HSL a channel stands off the lightness in proportion to the room between the lightness and the
// nearer of black and white.
QUORLE_VECTORISED void color(const Byte* top, const Byte* base, Byte* __restrict out,
                             std::size_t samples) {
  for (std::size_t i = 0; i < samples; i += 3) {
    const float from = (highest(top + i) + lowest(top + i)) / 2;
    const float to = (highest(base + i) + lowest(base + i)) / 2;
    const float gain = (127.5F - std::abs(to - 127.5F)) / (127.501F - std::abs(from - 127.5F));
    for (std::size_t c = i; c < i + 3; ++c)
      out[c] = to_byte(to + (static_cast<float>(top[c]) - from) * gain);
  }
}

Kernel kernel_for(const Call& call, BlendMode mode) {
  switch (mode) {
    case BlendMode::multiply: return per_sample<multiply>;
    case BlendMode::overlay: return per_sample<overlay>;
    case BlendMode::addition: return per_sample<addition>;
    case BlendMode::grain_merge: return per_sample<grain_merge>;
    case BlendMode::screen: return per_sample<screen>;
    case BlendMode::hardlight: return per_sample<hardlight>;
    case BlendMode::difference: return per_sample<difference>;
    case BlendMode::darken: return per_sample<darken>;
    case BlendMode::lighten: return per_sample<lighten>;
    case BlendMode::burn: return per_sample<burn>;
    case BlendMode::softlight: return per_sample<softlight>;
    case BlendMode::dodge: return per_sample<dodge>;
    case BlendMode::value: return value;
    case BlendMode::color: return color;
  }
  call.fail("unknown blend mode ", static_cast<int>(mode));
}

}  // namespace

void blend(Image top, Image base, Image destination, BlendMode mode) {
  const Call call("blend");
  const Kernel kernel = kernel_for(call, mode);
  const cv::Mat top_pixels = call.read(top);
  const cv::Mat base_pixels = call.read(base);
  call.check_same_size(top_pixels, base_pixels);

  const bool grey = top_pixels.channels() == 1 && base_pixels.channels() == 1;
  const int channels = grey && mode != BlendMode::value && mode != BlendMode::color ? 1 : 3;
  const cv::Mat upper = with_channels(as_bytes(top_pixels), channels);
  const cv::Mat lower = with_channels(as_bytes(base_pixels), channels);
  cv::Mat result(upper.size(), upper.type());
  for_each_strip(result.rows, [&](cv::Range rows) {
    kernel(upper.ptr(rows.start), lower.ptr(rows.start), result.ptr(rows.start),
           result.step * rows.size());
  });
  if (grey) result = with_channels(result, 1);
  call.write(destination,
             with_alpha_of(result, top_pixels.channels() == 4 ? top_pixels : base_pixels));
}

}  // namespace quorle::host
