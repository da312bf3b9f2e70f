// Edge pictures. All write `destination` at the source's size.
#pragma once

#include "host/image.h"

namespace quorle::host {

// Edge strength as 8-bit grey: a Gaussian of sigma `blur` / 2 pixels (0 to 10), then the magnitude
// of the unnormalised 3 x 3 Sobel gradient in the channel where it is largest, times `scale` (0.5
// to 4). At 3 and 1 an outline is nearly white.
void gradient_norm(Image source, Image destination, double blur, double scale);

// Bold edges in the source's own hues, on black, as 8-bit colour: the Sobel magnitude of each
// channel, after a blur that follows the picture's size.
void strong_sobel(Image source, Image destination);

struct Xdog {
  // The lines' width: the sigma of the narrower Gaussian in pixels, 0.5 to 10. At 0 or less there
  // are no lines, only tone.
  double sigma;
  // The wider Gaussian's sigma over the narrower one's, usually 1.6.
  double k;
  // The level from which the paper stays white, 0 to 255.
  double threshold;
  // How strongly the edges count against the tone, 0 to 50.
  double sharpen;
  // How steeply the ink darkens below the threshold: 1 is soft charcoal, 20 black ink. At least
  // 0.5.
  double phi;
  // Steps of smoothing along the lines, 0 to 10.
  int iter;
};

// The extended difference of Gaussians (Winnemoeller, Kyprianidis and Olsen 2012) of the source's
// grey: s = (1 + sharpen) G(sigma) - sharpen G(k sigma), then 1 + tanh(phi (s - threshold)) below
// the threshold. Floats run from 0 to 1 here; it writes one channel of them.
void xDoG(Image source, Image destination, Xdog lines);

struct ThreeTone {
  // The grey level at the centre of the middle tone, 0 to 255.
  double tone_thresh;
  // The ink, as for xDoG.
  double sigma;
  double threshold;
  double sharpen;
  double phi;
  // Degrees by which the shadows' hue lies below `hue` and the highlights' above it, -120 to 120.
  double color_spread;
  // The lightness of the shadows and of the highlights, 0 to 255; the middle tone lies halfway.
  double low_color;
  double high_color;
  // The middle tone's hue in degrees, 0 red, 120 green, 240 blue, and all tones' saturation in
  // percent.
  double hue;
  double saturation;
};

// A poster of flat shadow, middle and highlight tones under xDoG's ink. Writes 8-bit colour.
void three_tone(Image source, Image destination, ThreeTone poster);

}  // namespace quorle::host
