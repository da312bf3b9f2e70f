// Deflating takes longer than most effects, so bands of rows are deflated on all cores and joined
// into one stream. PNG libraries cannot do that; the few chunks around the stream are written here.
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include <opencv2/imgproc.hpp>
#include <zlib.h>

#include "cli/files/codecs.h"
#include "host/error.h"
#include "opencv_host/core/parallel.h"

namespace quorle::cli {
namespace {

constexpr int band_bytes = 1 << 18;
// This filter looks only at its own row, so a band needs nothing from the band above it.
constexpr std::uint8_t sub_filter = 1;

// Most significant byte first, as PNG fields and the zlib checksum require: 1000 becomes 0, 0, 3,
// 232.
Bytes big_endian(std::uint32_t number) {
  const auto byte = [&](int shift) { return static_cast<std::uint8_t>(number >> shift); };
  return {byte(24), byte(16), byte(8), byte(0)};
}

void append(Bytes& bytes, const Bytes& more) {
  bytes.resize(bytes.size() + more.size());
  std::ranges::copy_backward(more, bytes.end());
}

// The length counts the data alone, while the CRC covers type and data, hence the skip of the
// first four bytes. Empty data still makes a chunk of 12 bytes.
Bytes chunk(std::string_view type, const Bytes& data) {
  constexpr std::size_t length_field = 4;
  Bytes bytes = big_endian(data.size());
  append(bytes, {type.begin(), type.end()});
  append(bytes, data);
  append(bytes, big_endian(crc32_z(0, bytes.data() + length_field, bytes.size() - length_field)));
  return bytes;
}

Bytes header_of(const cv::Mat& picture) {
  constexpr std::uint8_t bit_depth = 8;
  const std::uint8_t colour_type = picture.channels() == 1 ? 0 : picture.channels() == 3 ? 2 : 6;
  Bytes header = big_endian(picture.cols);
  append(header, big_endian(picture.rows));
  append(header, {bit_depth, colour_type, 0, 0, 0});
  return header;
}

// Each row as its filter's number, then every sample less the one to its left, red first.
cv::Mat filtered(const cv::Mat& rows) {
  const int pixel = rows.channels();
  cv::Mat ordered;
  if (pixel > 1) cv::cvtColor(rows, ordered, pixel == 3 ? cv::COLOR_BGR2RGB : cv::COLOR_BGRA2RGBA);
  const int samples = rows.cols * pixel;
  cv::Mat1b lines(rows.rows, 1 + samples);
  for (int y = 0; y < rows.rows; ++y) {
    const uchar* in = (pixel > 1 ? ordered : rows).ptr(y);
    lines(y, 0) = sub_filter;
    uchar* out = lines[y] + 1;
    // The first pixel has no left neighbour and is stored whole.
    std::copy_n(in, pixel, out);
    // Differences wrap modulo 256: 10 after 20 is stored as 246, and a reader gets 20 + 246 = 266,
    // which is 10 again.
    for (int i = pixel; i < samples; ++i) out[i] = static_cast<uchar>(in[i] - in[i - pixel]);
  }
  return lines;
}

// Bare deflate blocks that end on a whole byte, by the fastest settings that still compress a
// photo.
Bytes deflated(const cv::Mat& lines, bool last) {
  constexpr int memory_level = 8;
  constexpr std::size_t room_for_flush = 16;
  z_stream stream{};
  // Negative window bits leave out zlib's header and checksum, which `encode_png` writes once for
  // the joined stream.
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, memory_level, Z_RLE) != Z_OK)
    throw std::bad_alloc();
  const std::unique_ptr<z_stream, int (*)(z_stream*)> cleanup(&stream, deflateEnd);
  Bytes bytes(deflateBound(&stream, lines.total()) + room_for_flush);
  stream.next_in = lines.data;
  stream.avail_in = static_cast<uInt>(lines.total());
  stream.next_out = bytes.data();
  stream.avail_out = static_cast<uInt>(bytes.size());
  // A sync flush ends on a byte boundary without marking the final block, so another band can
  // follow; finishing sets that mark.
  const int status = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
  // A full buffer is refused too, since deflate can run out of room and still return Z_OK.
  if (status < Z_OK || stream.avail_out == 0) throw Error("the PNG data could not be compressed");
  bytes.resize(stream.total_out);
  return bytes;
}

struct Band {
  Bytes chunk;
  // Of the bytes before deflating.
  uLong checksum = 0;
  z_off_t length = 0;
};

std::vector<Band> bands_of(const cv::Mat& picture) {
  // A picture 4000 pixels wide with 3 channels has 12,000 bytes a row, so 21 rows a band; 3000
  // rows make 143 bands, the last of 18. A row larger than a band gets one of its own. The width
  // must not be zero, as it divides.
  const int band_rows = std::max(band_bytes / (picture.cols * picture.channels()), 1);
  std::vector<Band> bands((picture.rows - 1) / band_rows + 1);
  host::for_each_strip(
      picture.rows,
      [&](cv::Range rows) {
        const cv::Mat lines = filtered(picture.rowRange(rows));
        // The index relies on strips starting at multiples of `band_rows`; each then fills its own
        // slot, whatever order they finish in.
        bands[rows.start / band_rows] = {
            .chunk = chunk("IDAT", deflated(lines, rows.end == picture.rows)),
            .checksum = adler32_z(1, lines.data, lines.total()),
            .length = static_cast<z_off_t>(lines.total())};
      },
      band_rows);
  return bands;
}

}  // namespace

Bytes encode_png(const cv::Mat& picture) {
  const std::vector<Band> bands = bands_of(picture);
  // The signature and the four other chunks take 8 + 25 + 14 + 16 + 12 = 75 bytes.
  constexpr std::size_t room_for_other_chunks = 128;
  std::size_t size = room_for_other_chunks;
  for (const Band& band : bands) size += band.chunk.size();

  const Bytes zlib_header{0x78, 0x01};
  Bytes file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  file.reserve(size);
  append(file, chunk("IHDR", header_of(picture)));
  append(file, chunk("IDAT", zlib_header));
  // 1 is the Adler-32 of no bytes. Bands must be combined in row order, by their lengths before
  // deflating.
  uLong checksum = 1;
  for (const Band& band : bands) {
    append(file, band.chunk);
    checksum = adler32_combine(checksum, band.checksum, band.length);
  }
  append(file, chunk("IDAT", big_endian(checksum)));
  append(file, chunk("IEND", {}));
  return file;
}

}  // namespace quorle::cli
