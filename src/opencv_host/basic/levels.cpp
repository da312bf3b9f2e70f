/*
 * Changes the tones of a picture sample by sample, either through a table of 256 entries or by a
 * gain and an offset. The primitives check their numbers, build such a change with `look_up` or
 * `linear`, and hand it to `change_colours`, which keeps transparency out of it. `fill_lut` paints
 * the tables that `apply_lut` reads.
 */
#include "host/levels.h"

#include <cmath>

#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/measures.h"

namespace quorle::host {
namespace {

constexpr int lut_entries = 256;

// Writes what `change(in, out)` makes of the colours, and keeps the alpha.
void change_colours(const Call& call, const cv::Mat& pixels, Image destination,
                    const std::function<void(const cv::Mat& in, cv::Mat& out)>& change) {
  call.write_mapped(destination, pixels, [&](const cv::Mat& in, cv::Mat& out) {
    // The change sees at most three channels of a picture with alpha, so a table for `cv::LUT`
    // needs one channel or three, never four.
    if (in.channels() != 4) return change(in, out);
    cv::Mat colours = without_alpha(in);
    change(colours, colours);
    with_alpha_of(colours, in).copyTo(out);
  });
}

auto look_up(const cv::Mat& table) {
  return [table](const cv::Mat& in, cv::Mat& out) { cv::LUT(in, table, out); };
}

auto linear(double gain, double offset) {
  return [=](const cv::Mat& in, cv::Mat& out) { in.convertTo(out, -1, gain, offset); };
}

// A sample passes where the thresholded value would be above 0. With `to_zero` and a level of -1,
// a sample of 0 is above the level but stays 0, so it fails.
bool passes(const Call& call, Threshold type, int sample, double level) {
  switch (type) {
    case Threshold::binary: return sample > level;
    case Threshold::binary_inverse: return sample <= level;
    case Threshold::truncate: return sample > 0 && level > 0;
    case Threshold::to_zero: return sample > 0 && sample > level;
    case Threshold::to_zero_inverse: return sample > 0 && sample <= level;
  }
  call.fail("unknown threshold type ", static_cast<int>(type));
}

// The entries as one row. A wider picture of a table counts by its first column or row.
cv::Mat table_entries(const Call& call, const cv::Mat& table) {
  // Columns are tested first, so a 256 x 256 picture counts by its top row.
  if (table.cols == lut_entries && table.rows <= lut_entries) return table.row(0);
  if (table.rows == lut_entries) return table.col(0).t();
  call.fail("a lookup table must be 1 x 256 or 256 x 1, not ", table.cols, " x ", table.rows);
}

}  // namespace

void threshold(Image source, Image destination, Threshold type, double level) {
  const Call call("threshold");
  call.finite("level", level);
  cv::Mat_<uchar> table(1, lut_entries);
  for (int sample = 0; sample < lut_entries; ++sample)
    table(sample) = passes(call, type, sample, level) ? 255 : 0;
  const cv::Mat brightness = as_grey(call.read(source));
  change_colours(call, brightness, destination, look_up(table));
}

void normalize_char(Image source, Image destination) {
  const Call call("normalize_char");
  const cv::Mat pixels = call.read(source);
  const auto [low, high] = extremes_of(without_alpha(pixels));
  // A flat picture would divide by zero below, and one that already spans 0 to 255 has nothing to
  // gain.
  if (high <= low || (low == 0 && high == 255)) return call.write(destination, as_bytes(pixels));
  // With extremes 100 and 151 the gain is 5 and the offset -500, so that 100 becomes 0 and 151
  // becomes 255.
  change_colours(call, pixels, destination, linear(255 / (high - low), -255 * low / (high - low)));
  // The stretch keeps the depth of the source, so the result is read back and turned into bytes
  // only afterwards.
  call.write(destination, as_bytes(call.read(destination)));
}

void brightness_contrast(Image image, double contrast, double brightness) {
  const Call call("brightness_contrast");
  const cv::Mat pixels = call.read(image);
  const double gain = call.clamped("contrast", contrast, -1e4, 1e4);
  const double offset = call.clamped("brightness", brightness, -1e7, 1e7);
  change_colours(call, pixels, image, linear(gain, offset));
}

void fill_lut(Image table, Colour colour, double first, double last) {
  const Call call("fill_lut");
  const cv::Scalar paint = call.scalar(colour);
  const cv::Mat& pixels = call.edit(table, 3);
  if (pixels.total() != lut_entries)
    call.fail("a lookup table has 256 entries, not ", pixels.total());
  // Both ends are included, and what lies outside the table is cut off: 250 to 300 paints the six
  // entries 250 to 255.
  const cv::Rect band =
      call.pixels(Rect{first, 0, last + 1 - first, 1}) & cv::Rect(0, 0, lut_entries, 1);
  // The reshaped header shares the table's data, so a standing table is painted in place like a
  // lying one.
  if (!band.empty()) pixels.reshape(0, 1)(band).setTo(paint);
}

void apply_lut(Image source, Image destination, Image table) {
  const Call call("apply_lut");
  const cv::Mat pixels = as_bytes(call.read(source));
  // The table gets as many channels as the colours that `change_colours` passes on: three for a
  // picture with alpha, one for a grey one.
  const cv::Mat entries = with_channels(as_bytes(table_entries(call, call.read(table))),
                                        std::min(pixels.channels(), 3));
  change_colours(call, pixels, destination, look_up(entries));
}

}  // namespace quorle::host
