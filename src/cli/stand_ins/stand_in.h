// Stand-in assets, drawn by code, since the library ships no artwork.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <opencv2/core/mat.hpp>

#include "runtime/run.h"

namespace quorle::cli {

// What a painter may want to know of the run that asks for an asset.
struct Commission {
  std::string_view effect;
  std::string_view asset;
  const Parameters& parameters;
  // The names of the assets that the user gave.
  const Names& given;
  // The current frame in 8-bit colour. An asset whose painter looks at it is drawn anew for each.
  std::function<cv::Mat()> photo;
  // Whether that is the drawn sample picture.
  bool sample_photo = false;
};

struct Painter {
  std::string_view name;
  // Gives 8-bit grey, colour or colour with alpha, or nothing to leave the asset missing.
  cv::Mat (*paint)(const Commission&);
};

using Painters = std::span<const Painter>;

// Fails when no painter has that name.
cv::Mat paint_stand_in(std::string_view painter, const Commission& commission);

}  // namespace quorle::cli
