/*
 * Turns PNG bytes into 8-bit OpenCV pixels and back with libspng. Both directions create a context
 * that frees itself, pass setup and coding statuses through `check`, which throws, and swap red
 * and blue between the two libraries' orders. Decoding judges the claimed size before it allocates
 * pixels; encoding collects its output through the `append` callback.
 */
#include <memory>

#include <opencv2/imgproc.hpp>
#include <spng.h>

#include "cli/files/codecs.h"
#include "host/error.h"

namespace quorle::cli {
namespace {

using Context = std::unique_ptr<spng_ctx, void (*)(spng_ctx*)>;

// Deflate cannot compress further than this.
constexpr std::int64_t best_compression = 1032;
constexpr std::size_t most_metadata = std::size_t{64} << 20;

Context new_context(int flags) {
  Context context(spng_ctx_new(flags), spng_ctx_free);
  if (!context) throw std::bad_alloc();
  return context;
}

void check(int status) {
  if (status != SPNG_OK) throw Error(concat("bad PNG data: ", spng_strerror(status)));
}

// PNG keeps red first and OpenCV blue.
cv::Mat red_and_blue_swapped(const cv::Mat& pixels) {
  // Grey comes back sharing the caller's buffer; colour goes to a new matrix, so the caller's
  // picture keeps its order. The swap is its own inverse, so it serves both directions.
  if (pixels.channels() == 1) return pixels;
  cv::Mat swapped;
  cv::cvtColor(pixels, swapped, pixels.channels() == 3 ? cv::COLOR_RGB2BGR : cv::COLOR_RGBA2BGRA);
  return swapped;
}

// A tRNS chunk counts too: it can make palette, grey or truecolour pixels transparent without an
// alpha channel.
bool has_alpha(spng_ctx* png, const spng_ihdr& header) {
  spng_trns transparency{};
  return header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
         header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
         spng_get_trns(png, &transparency) == SPNG_OK;
}

int append(spng_ctx*, void* file, void* data, std::size_t length) {
  auto& bytes = *static_cast<Bytes*>(file);
  bytes.insert(bytes.end(), static_cast<std::uint8_t*>(data),
               static_cast<std::uint8_t*>(data) + length);
  return SPNG_OK;
}

}  // namespace

Decoded decode_png(ByteView file, std::int64_t pixel_budget) {
  const Context png = new_context(0);
  check(spng_set_chunk_limits(png.get(), most_metadata, most_metadata));
  check(spng_set_png_buffer(png.get(), file.data(), file.size()));
  spng_ihdr header{};
  check(spng_get_ihdr(png.get(), &header));
  // A sample takes `bit_depth` bits, so this caps the samples the file could inflate to: 1,000
  // bytes at depth 8 give 1,032,000, at depth 1 eight times that. It must come before the matrix
  // below is allocated from the header's sizes.
  check_claimed_size(header.width, header.height,
                     std::ssize(file) * best_compression * 8 / header.bit_depth, pixel_budget);

  const bool alpha = has_alpha(png.get(), header);
  const cv::Mat pixels(static_cast<int>(header.height), static_cast<int>(header.width),
                       alpha ? CV_8UC4 : CV_8UC3);
  check(spng_decode_image(png.get(), pixels.data, pixels.total() * pixels.elemSize(),
                          alpha ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8, alpha ? SPNG_DECODE_TRNS : 0));
  Decoded decoded{.pixels = red_and_blue_swapped(pixels)};
  // The EXIF bytes belong to the context, which is freed on return, so they are copied. A file
  // without them leaves `exif` empty.
  if (spng_exif exif{}; spng_get_exif(png.get(), &exif) == SPNG_OK)
    decoded.exif.assign(exif.data, exif.data + exif.length);
  return decoded;
}

Bytes encode_png(const cv::Mat& picture) {
  const Context png = new_context(SPNG_CTX_ENCODER);
  Bytes file;
  check(spng_set_png_stream(png.get(), append, &file));
  // The fastest settings that still compress a photo.
  constexpr int run_length_strategy = 3;
  check(spng_set_option(png.get(), SPNG_IMG_COMPRESSION_LEVEL, 1));
  check(spng_set_option(png.get(), SPNG_IMG_COMPRESSION_STRATEGY, run_length_strategy));
  check(spng_set_option(png.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB));

  const auto type = picture.channels() == 1   ? SPNG_COLOR_TYPE_GRAYSCALE
                    : picture.channels() == 3 ? SPNG_COLOR_TYPE_TRUECOLOR
                                              : SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_ihdr header{.width = static_cast<std::uint32_t>(picture.cols),
                   .height = static_cast<std::uint32_t>(picture.rows),
                   .bit_depth = 8,
                   .color_type = static_cast<std::uint8_t>(type)};
  check(spng_set_ihdr(png.get(), &header));
  // The length passed below counts pixels without gaps, so a view into a wider picture is first
  // cloned into one block.
  const cv::Mat pixels = red_and_blue_swapped(picture.isContinuous() ? picture : picture.clone());
  check(spng_encode_image(png.get(), pixels.data, pixels.total() * pixels.elemSize(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE));
  return file;
}

}  // namespace quorle::cli
