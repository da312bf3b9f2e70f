// The finishing chain, which turns the network's raw output into the finished picture.
#pragma once

#include <optional>

#include "host/blend.h"
#include "host/image.h"

namespace quorle::pipeline {

// The chain's settings, named after their parameters. A step is off at 0 or without a value.
struct Finishing {
  std::optional<int> deblur_int;  // iterations of the deblur that stands in for `cimg_sharpen`
  double deblur_thick = 0;        // sharpening
  double blur_int = 0;
  std::optional<BlendMode> mode;  // of the recombination with the base
  double normalize_local_int = 0;
  double post_blur_int = 0;
  std::optional<int> post_deblur_int;
  int smooth = 0;
  int post_smooth = 0;
  int orig_smooth = 0;
  int bilateral_intensity = 0;
  int bilateral_intensity_orig = 0;
  bool desaturate = false;
  std::optional<double> saturation;
  double alpha_blend_val = 0;  // the output's weight against the base, if between 0 and 1
  double hue_val = 0;
  double median_val = 0;  // denoising
  double gamma_val = 0;
  std::optional<double> contrast_val;
};

Finishing finishing_parameters();

// Draws the finished `source` on the top-left corner of `result`. The base that it is recombined
// with is `origsource`, of the source's size, or in face mode the part of `source_pre` under the
// source. It also reads `post_deblur_thick`, `clut_val` and `brightness_val`.
void _quorle_post_proc(Image source, Image result, Image origsource,
                       std::optional<Image> source_pre, const Finishing& settings);

}  // namespace quorle::pipeline
