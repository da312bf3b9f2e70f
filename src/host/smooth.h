// Blurs and edge-preserving smoothing. All write `destination` at the source's size.
#pragma once

#include <optional>

#include "host/image.h"
#include "host/morphology.h"

namespace quorle::host {

// Gaussian blur of sigma `size` pixels, on any form, which it keeps; the image is mirrored at its
// edges. Its cost does not grow with the size.
void blur(Image source, Image destination, double size);

struct Diffusion {
  // Sigma in pixels of the neighbourhood that agrees on a direction: the larger, the longer and
  // calmer the strokes. 1 to 10.
  double rho;
  // Sigma in pixels of the blur before gradients are taken: finer detail does not steer. 0 to 3.
  double sigma;
  // Diffusion time: a step blurs along the edges by a sigma of sqrt(2 dt) pixels. 0.5 to 2; more is
  // split into steps of at most 2. Above a million it is taken for a mistake.
  double dt;
};

// One step of coherence-enhancing diffusion (Weickert and Scharr 2002): u += dt div(D grad u),
// where D conducts fully along the edges and a thousandth of that across them. All channels follow
// one structure tensor, and the scale of the samples does not matter. Keeps the source's form;
// repeated steps belong on a float image, where they are not rounded.
void anisotropic_smooth(Image source, Image destination, Diffusion diffusion);

struct MorphologyMix {
  // The share of the eroded or dilated picture in the result, 0 to 1.
  double intensity;
  // Without a tool the diffusion stands alone.
  std::optional<Element> tool;
  // The tool spans 2 x toolsize + 1 pixels. 1 to 5.
  double toolsize;
  // 0 erodes, so that dark strokes spread; 1 dilates, so that light ones do; between, both are
  // mixed.
  double erodedilate;
};

// The diffusion step, mixed with an erosion or a dilation by the tool.
void anisotropic_smooth_new(Image source, Image destination, Diffusion diffusion,
                            MorphologyMix mix);

// The next four rest on the domain transform (Gastal and Oliveira 2011). They write 8-bit samples,
// keep the source's channels and alpha unless they say otherwise, and share two settings:
//   sigma_s  how far the smoothing reaches in a flat area, in pixels. 3 to 200.
//   sigma_r  the contrast that stops it, as a share of black to white. 0.05 to 1.

// Flattens texture and keeps the edges, by the recursive filter.
void wash(Image source, Image destination, double sigma_s, double sigma_r);

// Triples the detail that a wash would take out of the CIELAB lightness.
void details(Image source, Image destination, double sigma_s, double sigma_r);

// Watercolour: flat areas, by normalised convolution, darkened by their own edge strength.
void stylize(Image source, Image destination, double sigma_s, double sigma_r);

struct Pencil {
  double sigma_s;
  // 0.03 to 0.2 here: the lower, the more detail is drawn.
  double sigma_r;
  // The lightness that each pixel within the smoothing's reach adds, as a share of white: low
  // shades the whole sheet, high leaves only the outlines. 0.01 to 0.1.
  double shade_factor;
  // Graphite alone, or with the source's colours.
  bool bw;
};

// A pencil drawing, dark where edges hem the smoothing in. Writes 3 channels.
void pencilsketch(Image source, Image destination, Pencil pencil);

}  // namespace quorle::host
