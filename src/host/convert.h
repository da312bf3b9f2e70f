// Conversions between sample types, channel counts and colour spaces. All write `destination`.
#pragma once

#include "host/image.h"

namespace quorle::host {

// Every sample times `scale`, as float or as 8 bits. An image that has that type already is kept.
void convert_to_float(Image source, Image destination, double scale);
void convert_to_char(Image source, Image destination, double scale);

// To one channel of luma (0.299 red + 0.587 green + 0.114 blue), and to three equal channels.
void convert_rgb_to_bw(Image source, Image destination);
void convert_bw_to_rgb(Image source, Image destination);

// Adds an alpha of 255, or drops the alpha without compositing.
void convert_rgb_to_rgba(Image source, Image destination);
void convert_rgba_to_rgb(Image source, Image destination);

// The luma in three equal channels.
void togray(Image source, Image destination);

// The values are OpenCV's conversion codes. Hue runs to 180 in 8 bits and to 360 in floats, where
// saturation runs to 1. The luma-chroma pair takes channel 0 for red.
enum class ColourMode {
  to_luma_chroma = 37,
  from_luma_chroma = 39,
  to_hsv = 40,
  from_hsv = 54,
};

void change_color_mode(Image source, Image destination, ColourMode mode);

}  // namespace quorle::host
