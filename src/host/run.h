// What a host does around the pixel work: runs, assets, progress and optional primitives.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "host/image.h"

namespace quorle::host {

// A run starts with no images and no progress; its end releases whatever is left.
void begin_run();
void end_run() noexcept;

// The named asset as a new 8-bit image of 3, 1 or 4 channels (opaque, if the asset has no alpha).
// Changing or releasing it never changes a later load.
Image load_image(std::string_view name);
Image load_image_bw(std::string_view name);
Image load_image_alpha(std::string_view name);

// Hands the image's present content to the application. In a video, "userPhotoSrc" is the next
// frame after each store.
void save_image(Image image, std::string_view name);

// Opens a scope worth `fraction` of the innermost open one, and closes the innermost. The host
// folds the nest into one figure from 0 to 1 that never goes back: it clamps children that exceed
// their parent and ignores a close with nothing open.
void begin_progress(double fraction);
void end_progress();

// Primitives that a host need not have; recipes ask first and fall back on others. `median` can
// always be called: offering it tells that the host also has `nlmeans`.
enum class Optional {
  normalize_local_painting,
  median,
  cimg_sharpen,
  add_f_channel,
  bright_contr_gamma,
  polygonal,
  dither_atkinson,
};

inline constexpr auto optional_names = std::to_array<std::pair<std::string_view, Optional>>({
    {"normalize_local_painting", Optional::normalize_local_painting},
    {"median", Optional::median},
    {"cimg_sharpen", Optional::cimg_sharpen},
    {"add_f_channel", Optional::add_f_channel},
    {"bright_contr_gamma", Optional::bright_contr_gamma},
    {"polygonal", Optional::polygonal},
    {"dither_atkinson", Optional::dither_atkinson},
});

bool offers(Optional primitive);

}  // namespace quorle::host
