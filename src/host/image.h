// Image handles and their lifetime.
#pragma once

#include <cstdint>

#include "host/values.h"

namespace quorle {

// Names an image that the host holds: 1 channel (grey), 3 (blue, green, red) or 4 (alpha last), of
// 8-bit or float samples. Handles rise and are never reused within a run.
enum class Image : std::int64_t {};

}  // namespace quorle

namespace quorle::host {

// A black 8-bit image of 3 channels.
Image create_image(Size size);

// An independent copy. It is cheap: the pixels are shared until one side changes.
Image clone_image(Image image);

// Releases the image; releasing it again does nothing.
void del_image(Image image) noexcept;

// Whole numbers, given as doubles so that a recipe's `w / 2` stays exact.
double get_w(Image image);
double get_h(Image image);
inline Size size_of(Image image) { return {get_w(image), get_h(image)}; }

// The handle that the next new image will get, and the release of all images from that one on.
Image next_image();
void del_images_from(Image first) noexcept;

}  // namespace quorle::host
