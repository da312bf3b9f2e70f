#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>
// These need jpeglib.h before them.
#include <jerror.h>
#include <opencv2/core.hpp>

#include "cli/files/codecs.h"
#include "host/error.h"

namespace quorle::cli {
namespace {

constexpr int quality = 95;
constexpr int exif_marker = JPEG_APP0 + 1;
// A progressive file can hold any number of scans, each of which costs a pass over the picture.
constexpr int most_scans = 500;

// libjpeg wants its error handler never to return. It keeps no state on the stack that would need
// cleaning up, so an exception serves as well as the customary longjmp.
[[noreturn]] void throw_failure(j_common_ptr codec) {
  std::array<char, JMSG_LENGTH_MAX> message{};
  codec->err->format_message(codec, message.data());
  throw Error(message.data());
}

// libjpeg only warns of missing or corrupt data, and makes up the pixels.
void throw_if_pixels_are_lost(j_common_ptr codec, int level) {
  const int code = codec->err->msg_code;
  const bool lost = code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER ||
                    code == JWRN_HUFF_BAD_CODE || code == JWRN_MUST_RESYNC;
  if (level < 0 && lost) throw_failure(codec);
}

// A libjpeg compressor or decompressor that reports by exception and frees itself.
template <typename State>
struct Codec : State {
  Codec() : State{} {
    this->err = jpeg_std_error(&errors);
    errors.error_exit = throw_failure;
    errors.emit_message = throw_if_pixels_are_lost;
  }
  Codec(const Codec&) = delete;
  Codec& operator=(const Codec&) = delete;
  ~Codec() { jpeg_destroy(reinterpret_cast<j_common_ptr>(static_cast<State*>(this))); }

  jpeg_error_mgr errors{};
};

void limit_scans(j_common_ptr codec) {
  if (reinterpret_cast<j_decompress_ptr>(codec)->input_scan_number > most_scans)
    throw Error("it has too many scans");
}

Bytes exif_of(const jpeg_decompress_struct& jpeg) {
  constexpr std::size_t header = 6;
  for (const auto* marker = jpeg.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->data_length > header && std::memcmp(marker->data, "Exif\0", header) == 0) {
      return {marker->data + header, marker->data + marker->data_length};
    }
  }
  return {};
}

// Files keep their inks inverted, so that each is the light it lets through.
cv::Mat colour_of_inks(const cv::Mat& inks) {
  std::vector<cv::Mat> planes;
  cv::split(inks, planes);
  const auto under_black = [&](int ink) { return cv::Mat(planes[ink].mul(planes[3], 1.0 / 255)); };
  cv::Mat colour;
  cv::merge(std::vector{under_black(2), under_black(1), under_black(0)}, colour);
  return colour;
}

// Collects the compressor's output in a vector that doubles when it is full.
struct GrowingDestination : jpeg_destination_mgr {
  explicit GrowingDestination(std::size_t expected)
      : jpeg_destination_mgr{}, bytes(expected + 1024) {
    next_output_byte = bytes.data();
    free_in_buffer = bytes.size();
    init_destination = term_destination = [](j_compress_ptr) {};
    empty_output_buffer = [](j_compress_ptr jpeg) -> boolean {
      auto& self = *static_cast<GrowingDestination*>(jpeg->dest);
      self.free_in_buffer = self.bytes.size();
      self.bytes.resize(2 * self.bytes.size());
      self.next_output_byte = self.bytes.data() + self.free_in_buffer;
      return TRUE;
    };
  }

  Bytes bytes;
};

}  // namespace

Decoded decode_jpeg(ByteView file, std::int64_t pixel_budget) {
  Codec<jpeg_decompress_struct> jpeg;
  jpeg_create_decompress(&jpeg);
  jpeg_progress_mgr monitor{.progress_monitor = limit_scans};
  jpeg.progress = &monitor;
  jpeg_mem_src(&jpeg, file.data(), file.size());
  jpeg_save_markers(&jpeg, exif_marker, 0xFFFF);
  jpeg_read_header(&jpeg, TRUE);
  // A block of 64 pixels takes at least one bit.
  check_claimed_size(jpeg.image_width, jpeg.image_height, std::ssize(file) * 8 * 64, pixel_budget);

  if (jpeg.out_color_space == JCS_RGB) jpeg.out_color_space = JCS_EXT_BGR;
  if (jpeg.out_color_space == JCS_UNKNOWN) throw Error("its colour space is unknown");
  jpeg_start_decompress(&jpeg);
  cv::Mat pixels(static_cast<int>(jpeg.output_height), static_cast<int>(jpeg.output_width),
                 CV_8UC(jpeg.output_components));
  while (jpeg.output_scanline < jpeg.output_height) {
    JSAMPROW row = pixels.ptr(static_cast<int>(jpeg.output_scanline));
    jpeg_read_scanlines(&jpeg, &row, 1);
  }
  return {jpeg.out_color_space == JCS_CMYK ? colour_of_inks(pixels) : pixels, exif_of(jpeg)};
}

Bytes encode_jpeg(const cv::Mat& picture) {
  Codec<jpeg_compress_struct> jpeg;
  jpeg_create_compress(&jpeg);
  GrowingDestination destination(picture.total() / 2);
  jpeg.dest = &destination;
  jpeg.image_width = picture.cols;
  jpeg.image_height = picture.rows;
  jpeg.input_components = picture.channels();
  jpeg.in_color_space = picture.channels() == 1   ? JCS_GRAYSCALE
                        : picture.channels() == 3 ? JCS_EXT_BGR
                                                  : JCS_EXT_BGRX;
  jpeg_set_defaults(&jpeg);
  jpeg_set_quality(&jpeg, quality, TRUE);
  jpeg_start_compress(&jpeg, TRUE);
  for (int y = 0; y < picture.rows; ++y) {
    auto* row = const_cast<JSAMPROW>(picture.ptr(y));
    jpeg_write_scanlines(&jpeg, &row, 1);
  }
  jpeg_finish_compress(&jpeg);
  destination.bytes.resize(destination.bytes.size() - destination.free_in_buffer);
  return std::move(destination.bytes);
}

}  // namespace quorle::cli
