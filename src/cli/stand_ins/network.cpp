// Stand-ins for what the application's network, and its depth estimate, would deliver.
#include <cmath>
#include <cstdio>

#include <opencv2/imgproc.hpp>

#include "cli/stand_ins/painters.h"
#include "cli/stand_ins/shading.h"
#include "opencv_host/core/forms.h"
#include "pipeline/tile_grid.h"

namespace quorle::cli {
namespace {

// Thick swirling strokes of blue and gold.
cv::Vec3f swirls(float x, float y, float light) {
  // Noise shifts the rows before they are used to look up the strokes, which bends the strokes
  // into swirls.
  const float flow = y + 260 * host::smooth_noise(x / 130, y / 130, 1);
  const float stroke = host::smooth_noise(x / 34, flow / 4, 2);
  const float level = light + 0.3F * (stroke - 0.5F);
  const cv::Vec3f shadow = mix(rgb(14, 22, 70), rgb(52, 112, 190), smooth_step(0, 0.45F, level));
  const cv::Vec3f glow = mix(rgb(236, 180, 52), rgb(255, 248, 206), smooth_step(0.65F, 1, level));
  // Below a level of 0.42 the colour is purely from the blue ramp, above 0.66 purely from the gold
  // one.
  return mix(shadow, glow, smooth_step(0.42F, 0.66F, level));
}

cv::Mat style_picture(const Commission&) {
  return shaded({800, 600}, [](float x, float y) {
    // Stretches the contrast of the clouds: 0.2 becomes 0, and 0.5 becomes 0.45.
    return swirls(x, y, 1.5F * clouds(x, y, 110, 2, 3) - 0.3F);
  });
}

// The photo in the manner of the style picture.
cv::Mat stylised_photo(const Commission& commission) {
  const cv::Mat_<uchar> grey = host::as_grey(commission.photo());
  // Measures the photo as if its longer side were 800, so strokes keep their size relative to the
  // picture: a photo 4000 pixels wide is scaled by 0.2.
  const float scale = 800 / static_cast<float>(std::max(grey.cols, grey.rows));
  return shaded(grey.size(), [&](float x, float y) {
    return swirls(x * scale, y * scale, static_cast<float>(grey(cvRound(y), cvRound(x))) / 255);
  });
}

// The subject is near, and the distance grows softly around it.
cv::Mat depth_mask(const Commission& commission) {
  cv::Mat mask = paint_stand_in("subject_mask", commission);
  // The blur grows with the shorter side: 19 pixels for a mask of 1080 by 720.
  const int softness = 1 + std::min(mask.cols, mask.rows) / 40;
  cv::blur(mask, mask, {softness, softness});
  return mask;
}

// Gives 0 for a parameter that is absent or holds something other than a double.
double number_of(const Commission& commission, const char* name) {
  const auto found = commission.parameters.find(name);
  const double* value =
      found == commission.parameters.end() ? nullptr : std::get_if<double>(&found->second);
  return value == nullptr ? 0 : *value;
}

std::optional<pipeline::TileIndex> tile_named(const std::string& asset) {
  pipeline::TileIndex tile{};
  // Both numbers must be read: "userPhotoSrc0003_0012" is column 3, row 12. Text after them is
  // ignored.
  if (std::sscanf(asset.c_str(), "userPhotoSrc%4d_%4d", &tile.column, &tile.row) != 2) return {};
  return tile;
}

// A tile as `split` would cut it. Among the user's own tiles a missing one is a mistake, and stays
// missing.
cv::Mat network_tile(const Commission& commission) {
  const auto tile = tile_named(std::string(commission.asset));
  const auto is_tile = [](const std::string& asset) { return tile_named(asset).has_value(); };
  if (!tile || std::ranges::any_of(commission.given, is_tile)) return {};

  const cv::Mat photo = commission.photo();
  // A missing grid size comes back as 0 and is raised to 1. Both values are limited by the photo's
  // width, whatever its height.
  const double side = std::clamp<double>(number_of(commission, "split_grid"), 1, photo.cols);
  const double overlap = std::clamp<double>(number_of(commission, "split_overlap"), 0, photo.cols);
  const Rect place = pipeline::TileGrid::over({1.0 * photo.cols, 1.0 * photo.rows},
                                              static_cast<int>(side), std::round(overlap))
                         .place(*tile);
  const cv::Rect wanted = cv::Rect2d(place.x, place.y, place.width, place.height);
  // A tile may reach past the photo. Just the shared part is copied, at its offset within the
  // tile, and the rest stays zero: a tile starting at x = -10 gets its pixels from column 10 on.
  const cv::Rect cut = wanted & cv::Rect({}, photo.size());
  if (cut.empty()) return {};
  cv::Mat pixels = cv::Mat::zeros(wanted.size(), photo.type());
  photo(cut).copyTo(pixels(cut - wanted.tl()));
  // Flipping comes after the padding, so that the empty margin is turned along with the pixels.
  if (tile->mirrored()) cv::flip(pixels, pixels, 1);
  if (tile->upside_down()) cv::flip(pixels, pixels, 0);
  return pixels;
}

constexpr Painter painters[] = {
    {"style_picture", style_picture},
    {"stylised_photo", stylised_photo},
    {"depth_mask", depth_mask},
    {"network_tile", network_tile},
};

}  // namespace

Painters network_painters() { return painters; }

}  // namespace quorle::cli
