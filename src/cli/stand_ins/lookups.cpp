// Colour grades, as Hald pictures, and palettes.
#include <cstdint>
#include <initializer_list>

#include "cli/stand_ins/painters.h"
#include "cli/stand_ins/shading.h"
#include "opencv_host/core/luma.h"

namespace quorle::cli {
namespace {

// Colours run from 0 to 1 here.
using Grade = cv::Vec3f (*)(cv::Vec3f);

// Lays 25 steps of each channel out over 125 by 125 pixels, since 25 cubed is 125 squared. Red
// changes fastest, then green, then blue: pixel (27, 0) has index 27, which is red 2, green 1 and
// blue 0, each then divided by 24.
template <Grade grade>
cv::Mat hald(const Commission&) {
  constexpr int level = 5;
  constexpr int steps = level * level;
  constexpr int side = level * steps;
  return shaded({side, side}, [](float x, float y) {
    const int index = static_cast<int>(y) * side + static_cast<int>(x);
    const cv::Vec3f node = cv::Vec3i(index / (steps * steps), index / steps % steps, index % steps);
    return grade(node / (steps - 1)) * 255;
  });
}

// A factor of 0 leaves just the grey of the same luma, and 1 changes nothing.
cv::Vec3f saturated(cv::Vec3f colour, float factor) {
  return mix(cv::Vec3f::all(host::luma_of(colour)), colour, factor);
}

// Film's S-curve, by a strength of its own in each channel.
cv::Vec3f curved(cv::Vec3f colour, cv::Vec3f strength) {
  // A strength of 0 keeps the channel as it is, and a negative one bends the curve the other way,
  // as `cross_processed` does with blue.
  for (int c = 0; c < 3; ++c) colour[c] = mix(colour[c], smooth_step(0, 1, colour[c]), strength[c]);
  return colour;
}

// With black and white moved to the tints of the print's ink and paper.
cv::Vec3f printed(cv::Vec3f colour, cv::Vec3f ink, cv::Vec3f paper) {
  // Goes in a straight line from ink at 0 to paper at 1. With the blue of `cold`, 0 becomes 0.12
  // and 0.5 becomes 0.58; paper above 1 lets the result exceed 1.
  return ink + colour.mul(paper - ink);
}

cv::Vec3f warm(cv::Vec3f colour) {
  // 1 at a luma of one half and 0 at black and white, so the added tint leaves both ends to
  // `printed`. It has to be taken before the curve changes the colour.
  const float mid_tone = 4 * host::luma_of(colour) * (1 - host::luma_of(colour));
  colour = curved(colour, cv::Vec3f::all(0.35F)) + rgb(0.06F, 0.025F, -0.05F) * mid_tone;
  return printed(colour, rgb(0.05F, 0.02F, 0.03F), rgb(1, 0.98F, 0.91F));
}

cv::Vec3f cold(cv::Vec3f colour) {
  colour = curved(saturated(colour, 0.7F), cv::Vec3f::all(0.4F));
  return printed(colour, rgb(0, 0.04F, 0.12F), rgb(0.9F, 0.97F, 1.04F));
}

cv::Vec3f faded(cv::Vec3f colour) {
  colour = curved(saturated(colour, 0.72F), rgb(0.7F, 0.45F, 0.15F));
  return printed(colour, rgb(0.12F, 0.13F, 0.17F), rgb(0.99F, 0.93F, 0.8F));
}

cv::Vec3f teal_and_orange(cv::Vec3f colour) {
  const float light = host::luma_of(colour);
  // Red over blue makes a colour count as warm, and brightness helps: a neutral grey of luma 0.7
  // gives 0 and gets the teal tint in full.
  const float warmth = smooth_step(0.02F, 0.25F, colour[2] - colour[0] + 0.4F * (light - 0.7F));
  const cv::Vec3f tint = mix(rgb(-0.11F, 0.03F, 0.07F), rgb(0.04F, 0.02F, -0.05F), warmth);
  // The tint's weight is 0 at white but still 0.36 at black, so shadows stay coloured.
  return curved(saturated(colour, 0.85F), cv::Vec3f::all(0.45F)) +
         tint * (3 * (light + 0.12F) * (1 - light));
}

cv::Vec3f cross_processed(cv::Vec3f colour) {
  return printed(curved(colour, rgb(1, 0.7F, -0.3F)), rgb(0, 0.03F, 0.18F), rgb(1, 1.02F, 0.76F));
}

// A row of colours, each written as 0xRRGGBB.
cv::Mat palette(std::initializer_list<std::uint32_t> colours) {
  cv::Mat3b row(1, static_cast<int>(colours.size()));
  std::ranges::transform(colours, row.begin(), [](std::uint32_t colour) {
    // OpenCV's order is blue, green, red: 0x14213D becomes 61, 33, 20. The top byte must be zero,
    // as red is not masked.
    return cv::Vec3b(colour & 255, colour >> 8 & 255, colour >> 16);
  });
  return row;
}

cv::Mat poster_palette(const Commission&) {
  return palette({0x14213D, 0x1F5673, 0x6FA3A9, 0xB9D3C6, 0xFBF0D5, 0xF0C590, 0xE09A4A, 0xE0532F,
                  0x9C2A2B, 0x5A2A3C, 0x7D4E35, 0xB57F55, 0xC4A48C});
}

cv::Mat gouache_palette(const Commission&) {
  return palette({0x1B1A22, 0x3C3550, 0x2E5E8C, 0x7FB2D6, 0x2F5D46, 0x7FA650, 0xF2CF5B, 0xEE8434,
                  0xC23B32, 0x6B2D26, 0x9C6B3F, 0xD9A679, 0xF3D3B5, 0x8A8790, 0xC4C0BA, 0xFCF8EE});
}

constexpr Painter painters[] = {
    {"poster_palette", poster_palette},
    {"gouache_palette", gouache_palette},
    {"hald_warm", hald<warm>},
    {"hald_cold", hald<cold>},
    {"hald_faded", hald<faded>},
    {"hald_teal_orange", hald<teal_and_orange>},
    {"hald_cross_processed", hald<cross_processed>},
};

}  // namespace

Painters lookup_painters() { return painters; }

}  // namespace quorle::cli
