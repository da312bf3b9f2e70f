// Mixing two images: by a blend mode, through a mask, or by alpha.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "host/image.h"

namespace quorle {

// The formulas are those of W3C Compositing and Blending, except where a line says otherwise.
enum class BlendMode {
  multiply,
  overlay,
  addition,     // top + base, saturating
  grain_merge,  // top + base - 128
  screen,
  hardlight,
  difference,
  darken,
  lighten,
  burn,
  softlight,
  value,  // the base's hue and saturation at the top's HSV value
  color,  // the top's hue and saturation at the base's HSL lightness
  dodge,
};

inline constexpr auto blend_mode_names = std::to_array<std::pair<std::string_view, BlendMode>>({
    {"Multiply", BlendMode::multiply},
    {"Overlay", BlendMode::overlay},
    {"Addition", BlendMode::addition},
    {"GrainMerge", BlendMode::grain_merge},
    {"Screen", BlendMode::screen},
    {"Hardlight", BlendMode::hardlight},
    {"Difference", BlendMode::difference},
    {"Darken", BlendMode::darken},
    {"Lighten", BlendMode::lighten},
    {"Burn", BlendMode::burn},
    {"Softlight", BlendMode::softlight},
    {"Value", BlendMode::value},
    {"Color", BlendMode::color},
    {"Dodge", BlendMode::dodge},
});

}  // namespace quorle

namespace quorle::host {

// Writes `top` over `base` in `mode`, in 8 bits. The alpha of a 4-channel operand is kept.
void blend(Image top, Image base, Image destination, BlendMode mode);

// Writes a x (1 - mask / 255) + b x mask / 255, in 8 bits. A colour mask weighs channel by channel,
// and its alpha is ignored. The alpha of a 4-channel operand is kept.
void blend_mask(Image a, Image b, Image mask, Image destination);

// Writes `top` over `base` by the top's straight alpha (0 to 255, 8-bit or float), as 3 channels of
// 8 bits.
void alpha_blend(Image top, Image base, Image destination);

// Draws the part `from` of `source` over `destination` at `to`, by the source's straight alpha.
void overlayTo(Image source, Image destination, Rect from, Point to);

// Adds tile x mask / 255 to the part `to` of `destination`; tile and mask are read from their
// top-left corners.
void blendTo(Image tile, Image destination, Image mask, Rect to);

}  // namespace quorle::host
