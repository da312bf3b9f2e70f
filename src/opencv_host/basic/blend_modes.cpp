/*
 * Blends two images in 8 bits. blend() picks one kernel for the mode and runs it row by row over
 * strips of the result, with a Strip per operand that brings its rows to bytes and to the result's
 * channels. Modes that treat samples alone go through per_sample(), while value and color need the
 * highest and lowest channel of a pixel, so per_pixel() takes the rows apart into Planes first.
 * Alpha takes no part in the formulas and is attached at the end.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include <opencv2/core/hal/hal.hpp>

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
// Limiting the base to the room left above `top` saturates without a wider type: 200 and 100 give
// 200 + 55 = 255.
QUORLE_INLINE Byte addition(Byte top, Byte base) { return top + darken(base, 255 - top); }

// A top of 128 leaves the base as it is. The sum lies between -128 and 382, hence the signed 16
// bits before the clamp.
QUORLE_INLINE Byte grain_merge(Byte top, Byte base) {
  const auto sum = static_cast<std::int16_t>(top + base - 128);
  return static_cast<Byte>(sum < 0 ? 0 : sum > 255 ? 255 : sum);
}

// The screen half is the multiply half of the inverted samples, so one product serves both.
QUORLE_INLINE Byte hardlight(Byte top, Byte base) {
  // For a byte, XOR with 255 is 255 - x. It brings `top` to at most 127, so doubling it still fits
  // a byte. Top 204 over base 155 becomes 102 x 100 / 255 = 40, which is inverted back to 215.
  const Byte inversion = top < 128 ? 0 : 255;
  return inversion ^ multiply(2 * (top ^ inversion), base ^ inversion);
}

// The operands are swapped, so here the base chooses between the multiply and the screen half.
QUORLE_INLINE Byte overlay(Byte top, Byte base) { return hardlight(base, top); }

// A divisor of almost 0 in place of 0 saturates every base but black, as the formula wants.
QUORLE_INLINE Byte dodge(Byte top, Byte base) {
  return to_byte(static_cast<float>(255 * base) / (static_cast<float>(255 - top) + 1e-10F));
}

// With a black top every base falls to 0 except white, which stays 255 because dodge() keeps its
// inverse, black, at 0.
QUORLE_INLINE Byte burn(Byte top, Byte base) { return 255 - dodge(255 - top, 255 - base); }

QUORLE_INLINE Byte softlight(Byte top, Byte base) {
  const float b = static_cast<float>(base) * (1.0F / 255);
  // Runs from -1 for a black top, which squares the base, to 1 for a white one, which gives
  // `lifted`. The two curves of `lifted` meet at b = 0.25, where both are 0.5.
  const float strength = static_cast<float>(top) * (2.0F / 255) - 1;
  const float lifted = b <= 0.25F ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
  return to_byte(255 * (b + strength * (strength <= 0 ? b * (1 - b) : lifted - b)));
}

// The mode is a template argument, so the indirect call through Kernel happens once per row and
// not once per sample.
template <Byte (*mode)(Byte, Byte)>
QUORLE_VECTORISED void per_sample(const Byte* top, const Byte* base, Byte* out,
                                  std::size_t samples) {
  for (std::size_t i = 0; i < samples; ++i) out[i] = mode(top[i], base[i]);
}

// A stretch of colour pixels taken apart, for the modes that look at whole pixels: interleaved
// bytes do not vectorise.
struct Planes {
  static constexpr int length = 1024;

  Planes(const Byte* pixels, int count) { cv::hal::split8u(pixels, starts().data(), count, 3); }
  void store(Byte* pixels, int count) {
    cv::hal::merge8u(const_cast<const Byte**>(starts().data()), pixels, count, 3);
  }
  std::array<Byte*, 3> starts() { return {channels[0], channels[1], channels[2]}; }

  QUORLE_INLINE float highest(int i) const {
    return lighten(lighten(channels[0][i], channels[1][i]), channels[2][i]);
  }
  QUORLE_INLINE float lowest(int i) const {
    return darken(darken(channels[0][i], channels[1][i]), channels[2][i]);
  }

  alignas(64) Byte channels[3][length];
};

// Scaling all channels alike keeps hue and saturation; the offset turns a black base grey.
QUORLE_INLINE void value(const Planes& top, Planes& base, int i) {
  constexpr float offset = 1e-6F;
  // Must be computed before the loop overwrites the base. With a highest top channel of 200, a
  // base of (50, 100, 25) gets a gain of 2 and becomes (100, 200, 50).
  const float gain = top.highest(i) / (base.highest(i) + offset);
  for (auto& channel : base.channels)
    channel[i] = to_byte((static_cast<float>(channel[i]) + offset) * gain);
}

// In HSL a channel stands off the lightness in proportion to the room between the lightness and the
// nearer of black and white.
QUORLE_INLINE void color(const Planes& top, Planes& base, int i) {
  const float from = (top.highest(i) + top.lowest(i)) / 2;
  const float to = (base.highest(i) + base.lowest(i)) / 2;
  // A top from 0 to 255 has lightness 127.5, and a base from 0 to 102 has 51, so the gain is 51 /
  // 127.501, about 0.4, and the result again spans 0 to 102. The extra 0.001 keeps the divisor
  // above 0 for a black or white top.
  const float gain = (127.5F - std::abs(to - 127.5F)) / (127.501F - std::abs(from - 127.5F));
  for (int c = 0; c < 3; ++c)
    base.channels[c][i] = to_byte(to + (static_cast<float>(top.channels[c][i]) - from) * gain);
}

template <void (*mode)(const Planes&, Planes&, int)>
QUORLE_VECTORISED void per_pixel(const Byte* top, const Byte* base, Byte* out,
                                 std::size_t samples) {
  for (std::size_t done = 0; done < samples; done += 3 * Planes::length) {
    // The last stretch may be shorter: a row of 1500 pixels is done as 1024 and 476.
    const int count = std::min(static_cast<int>((samples - done) / 3), Planes::length);
    const Planes upper(top + done, count);
    Planes lower(base + done, count);
    for (int i = 0; i < count; ++i) mode(upper, lower, i);
    lower.store(out + done, count);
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
    case BlendMode::value: return per_pixel<value>;
    case BlendMode::color: return per_pixel<color>;
  }
  call.fail("unknown blend mode ", static_cast<int>(mode));
}

// The rows of an operand as the kernels want them.
class Strip {
 public:
  Strip(const StoredImage& image, cv::Range rows, int channels)
      : pixels_(with_channels(
            as_bytes(image.one_row_for_all() ? image.pixels : image.pixels.rowRange(rows)),
            channels)) {}

  // An image stored as one row has only row 0, which this returns for every index.
  const Byte* row(int index) const { return pixels_.ptr(std::min(index, pixels_.rows - 1)); }

 private:
  cv::Mat pixels_;
};

}  // namespace

void blend(Image top, Image base, Image destination, BlendMode mode) {
  const Call call("blend");
  const Kernel kernel = kernel_for(call, mode);
  const StoredImage upper = call.stored(top);
  const StoredImage lower = call.stored(base);
  call.check_same_size(upper.size(), lower.size());

  const bool grey = upper.pixels.channels() == 1 && lower.pixels.channels() == 1;
  // per_pixel() reads three channels, so value and color work in colour even on two grey images,
  // and the result is brought back to one channel below.
  const int channels = grey && mode != BlendMode::value && mode != BlendMode::color ? 1 : 3;
  cv::Mat result =
      call.room_in(destination, upper.size(), CV_8UC(channels), {&upper.pixels, &lower.pixels});
  for_each_strip(result.rows, [&](cv::Range rows) {
    const Strip top_rows(upper, rows, channels);
    const Strip base_rows(lower, rows, channels);
    for (int i = 0; i < rows.size(); ++i)
      kernel(top_rows.row(i), base_rows.row(i), result.ptr(rows.start + i), result.step);
  });
  if (grey) result = with_channels(result, 1);
  // The top's alpha wins if it has one, otherwise the base's is used. It is carried over and does
  // not weight the blend.
  if (upper.pixels.channels() == 4 || lower.pixels.channels() == 4)
    result = with_alpha_of(result, call.read(upper.pixels.channels() == 4 ? top : base));
  call.write(destination, result);
}

}  // namespace quorle::host
