/*
 * Decodes a PNG with libspng into 8-bit BGR or BGRA pixels, plus EXIF bytes if present. The
 * header's claimed size is checked before memory is set aside; libspng then fills the matrix, and
 * strips of rows have red and blue swapped in the same buffer that is returned.
 */
#include <memory>

#include <opencv2/imgproc.hpp>
#include <spng.h>

#include "cli/files/codecs.h"
#include "host/error.h"
#include "opencv_host/core/parallel.h"

namespace quorle::cli {
namespace {

using Context = std::unique_ptr<spng_ctx, void (*)(spng_ctx*)>;

// Deflate cannot compress further than this.
constexpr std::int64_t best_compression = 1032;
constexpr std::size_t most_metadata = std::size_t{64} << 20;

void check(int status) {
  if (status != SPNG_OK) throw Error(concat("bad PNG data: ", spng_strerror(status)));
}

// PNG keeps red first and OpenCV blue.
void swap_red_and_blue(const cv::Mat& pixels) {
  host::for_each_strip(pixels.rows, [&](cv::Range rows) {
    // `strip` is a header onto these rows' own memory. The conversion keeps size and type, so it
    // writes back there instead of allocating.
    const cv::Mat strip = pixels.rowRange(rows);
    cv::cvtColor(strip, strip, pixels.channels() == 3 ? cv::COLOR_RGB2BGR : cv::COLOR_RGBA2BGRA);
  });
}

bool has_alpha(spng_ctx* png, const spng_ihdr& header) {
  spng_trns transparency{};
  return header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
         header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
         spng_get_trns(png, &transparency) == SPNG_OK;
}

}  // namespace

Decoded decode_png(ByteView file, std::int64_t pixel_budget) {
  const Context png(spng_ctx_new(0), spng_ctx_free);
  if (!png) throw std::bad_alloc();
  check(spng_set_chunk_limits(png.get(), most_metadata, most_metadata));
  check(spng_set_png_buffer(png.get(), file.data(), file.size()));
  spng_ihdr header{};
  check(spng_get_ihdr(png.get(), &header));
  // With 16-bit samples, 1,000 bytes allow at most 516,000 of them; at depth 8 it is 1,032,000.
  check_claimed_size(header.width, header.height,
                     std::ssize(file) * best_compression * 8 / header.bit_depth, pixel_budget);

  const bool alpha = has_alpha(png.get(), header);
  const cv::Mat pixels(static_cast<int>(header.height), static_cast<int>(header.width),
                       alpha ? CV_8UC4 : CV_8UC3);
  // Palette, grey and 16-bit images are converted to the 8-bit format asked for; the flag turns
  // tRNS transparency into alpha.
  check(spng_decode_image(png.get(), pixels.data, pixels.total() * pixels.elemSize(),
                          alpha ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8, alpha ? SPNG_DECODE_TRNS : 0));
  swap_red_and_blue(pixels);
  Decoded decoded{.pixels = pixels};
  if (spng_exif exif{}; spng_get_exif(png.get(), &exif) == SPNG_OK)
    decoded.exif.assign(exif.data, exif.data + exif.length);
  return decoded;
}

}  // namespace quorle::cli
