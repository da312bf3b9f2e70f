/*
 * Recognises a picture file by its first bytes, hands it to the decoder for its kind and turns the
 * result upright. The decoder returns pixels as stored along with the raw EXIF block, and the
 * orientation is read from that block afterwards. check_claimed_size serves the decoders, to be
 * called between reading a header and allocating the pixels.
 */
#include "cli/files/codecs.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include <libexif/exif-data.h>
#include <opencv2/core.hpp>

#include "host/error.h"
#include "opencv_host/session.h"

namespace quorle::cli {
namespace {

constexpr std::string_view jpeg_signature = "\xFF\xD8";
constexpr std::string_view png_signature = "\x89PNG";

bool starts_with(ByteView file, std::string_view signature) {
  return std::string_view(reinterpret_cast<const char*>(file.data()), file.size())
      .starts_with(signature);
}

int orientation_in(const Bytes& exif) {
  if (exif.empty()) return 1;
  // libexif expects this six-byte header, while Decoded::exif starts after it. The copy below
  // fills the block from its end, so the header stays in front.
  Bytes block{'E', 'x', 'i', 'f', 0, 0};
  block.resize(block.size() + exif.size());
  std::ranges::copy_backward(exif, block.end());
  const std::unique_ptr<ExifData, void (*)(ExifData*)> data(
      exif_data_new_from_data(block.data(), static_cast<unsigned>(block.size())), exif_data_unref);
  const ExifEntry* entry =
      data ? exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION) : nullptr;
  // exif_get_short reads two bytes, so a tag of another type or a shorter one counts as upright.
  if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->size < 2) return 1;
  return exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
}

// Orientations 5 to 8 are 1 to 4 after a transposition.
cv::Mat upright(cv::Mat pixels, int orientation) {
  // 1 is already upright, and numbers outside 1 to 8 are ignored.
  if (orientation < 2 || orientation > 8) return pixels;
  if (orientation >= 5) pixels = pixels.t();
  // For cv::flip, 1 mirrors left to right, 0 top to bottom and -1 both. Orientation 6 is
  // transposed, then has turn 1 and is mirrored left to right, which makes a quarter turn
  // clockwise.
  constexpr int flip_codes[] = {1, -1, 0};
  if (const int turn = (orientation - 1) % 4; turn > 0)
    cv::flip(pixels, pixels, flip_codes[turn - 1]);
  return pixels;
}

}  // namespace

void check_claimed_size(std::int64_t width, std::int64_t height, std::int64_t room,
                        std::int64_t pixel_budget) {
  // The sides are tested first, so the product is taken only when neither exceeds longest_side.
  if (std::max(width, height) > opencv_host::longest_side || width * height > pixel_budget) {
    throw Error(concat("a picture of ", width, " x ", height, " is over the pixel budget"));
  }
  // A JPEG file of 1000 bytes has room for 512000 pixels, so a claim of 1000 x 1000 is refused.
  if (width * height > room) {
    throw Error(
        concat("the file is too short for the ", width, " x ", height, " pixels it claims"));
  }
}

bool has_picture_signature(ByteView file) {
  return starts_with(file, jpeg_signature) || starts_with(file, png_signature);
}

cv::Mat decode_picture(ByteView file, std::int64_t pixel_budget) {
  if (!has_picture_signature(file)) throw Error("it is neither a JPEG nor a PNG file");
  const Decoded decoded = starts_with(file, jpeg_signature) ? decode_jpeg(file, pixel_budget)
                                                            : decode_png(file, pixel_budget);
  return upright(decoded.pixels, orientation_in(decoded.exif));
}

}  // namespace quorle::cli
