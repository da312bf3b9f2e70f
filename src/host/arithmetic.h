// Arithmetic on samples and channels. Results keep the source's form; 8-bit samples saturate.
#pragma once

#include "host/image.h"

namespace quorle::host {

// Channels by number: blue, green, red, alpha; or hue, saturation, value.
inline constexpr int alpha_channel = 3;
inline constexpr int hue_channel = 0;
inline constexpr int saturation_channel = 1;

// Every sample v becomes |v - value|, v + value, v x factor, max(v, value) or min(v, value).
void absdiff(Image source, double value, Image destination);
void add_f(Image source, double value, Image destination);
void multiply_f(Image source, double factor, Image destination);
void max_f(Image source, Image destination, double value);
void min_f(Image source, Image destination, double value);

// a + b and a - b, sample by sample, in the sample type of `a`.
void add(Image a, Image b, Image destination);
void subtract(Image a, Image b, Image destination);

// Optional. Adds `value` to an 8-bit hue channel, which wraps at 180.
void add_f_channel(Image source, int channel, double value, Image destination);

// One channel times a number, or times the samples of a grey image as they stand (a weight of 1
// keeps the channel, in 8 bits as in floats).
void multiply_f_channel(Image source, int channel, double factor, Image destination);
void multiply_channel_char(Image source, int channel, Image weight, Image destination);
void multiply_channel_float(Image source, int channel, Image weight, Image destination);

// Sets every sample, or every sample of one channel.
void setTo(Image image, double value);
void fill_channel(Image image, int channel, double value);

// Sets one channel to a linear ramp from `top` on the first row to `bottom` on the last.
void fill_channel_gradient(Image image, int channel, double top, double bottom);

// Copies one channel into a channel of `destination`, which keeps its others. The two differ only
// in the order of their arguments.
void setTo_channel(Image destination, Image source, int destination_channel, int source_channel);
void copy_channel_char(Image source, Image destination, int source_channel,
                       int destination_channel);

// Writes the length of each pixel's colour vector as one float channel.
void euclidean_norm(Image source, Image destination);

// The largest sample, and the mean of one colour channel.
double gmax(Image image);
double meanb(Image image);
double meang(Image image);
double meanr(Image image);

// `value` rounded down.
double fx_floor(double value);

}  // namespace quorle::host
