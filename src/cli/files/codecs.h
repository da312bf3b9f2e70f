// JPEG and PNG, between bytes and 8-bit pictures of 1, 3 (blue first) or 4 channels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <opencv2/core/mat.hpp>

namespace quorle::cli {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Whether the bytes begin as a file of either kind does.
bool has_picture_signature(ByteView file);

// The picture in a file of either kind, upright by its EXIF orientation. Throws `Error` for a file
// that is damaged or cut off, or that claims more pixels than the budget or its own length allows.
cv::Mat decode_picture(ByteView file, std::int64_t pixel_budget);

// JPEG drops the alpha.
Bytes encode_jpeg(const cv::Mat& picture);
Bytes encode_png(const cv::Mat& picture);

// What the two decoders share.

struct Decoded {
  cv::Mat pixels;
  Bytes exif;  // from the TIFF header on
};

Decoded decode_jpeg(ByteView file, std::int64_t pixel_budget);
Decoded decode_png(ByteView file, std::int64_t pixel_budget);

// Refuses a claimed size before anything is allocated for it. `room` is the most pixels that a file
// of this kind and length can hold.
void check_claimed_size(std::int64_t width, std::int64_t height, std::int64_t room,
                        std::int64_t pixel_budget);

}  // namespace quorle::cli
