// Primitives that move pixels without changing them. Each says, for every column and row that it
// fills, which column and row of the source goes there; one gather does the moving.
#include <cstring>
#include <functional>
#include <vector>

#include "host/geometry.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// Neighbouring destination columns whose source columns are `stride` apart: 1 for a copy, -1 for a
// mirror image and 0 for a repeated edge.
struct ColumnRun {
  int to;
  int from;
  int length = 1;
  int stride = 1;

  // Takes in the next destination column, if its source continues the run.
  bool extend(int next_from) {
    if (length == 1 && std::abs(next_from - from) <= 1) stride = next_from - from;
    if (next_from != from + length * stride) return false;
    ++length;
    return true;
  }
};

// A `known_bytes` other than 0 is the size of a pixel, which turns a call of memcpy into a move.
template <int known_bytes>
void copy_runs(const std::vector<ColumnRun>& runs, const uchar* in, uchar* out, int pixel_bytes) {
  const int pixel = known_bytes > 0 ? known_bytes : pixel_bytes;
  for (const auto [to, from, length, stride] : runs) {
    if (stride == 1) {
      std::memcpy(out + to * pixel, in + from * pixel, length * pixel);
    } else {
      for (int i = 0; i < length; ++i)
        std::memcpy(out + (to + i) * pixel, in + (from + i * stride) * pixel, pixel);
    }
  }
}

// Fills `area` of `destination`, as far as that exists, with source(row_of(y), column_of(x)); x and
// y count from the area's corner. Both have one type.
template <typename ColumnOf, typename RowOf>
void gather(const cv::Mat& source, cv::Mat& destination, cv::Rect area, ColumnOf column_of,
            RowOf row_of) {
  const cv::Rect visible = area & cv::Rect({}, destination.size());
  std::vector<ColumnRun> runs;
  for (int x = visible.x; x < visible.br().x; ++x) {
    const int from = column_of(x - area.x);
    if (runs.empty() || !runs.back().extend(from)) runs.push_back({.to = x, .from = from});
  }
  const int pixel = static_cast<int>(source.elemSize());
  const auto copy = pixel == 1   ? copy_runs<1>
                    : pixel == 3 ? copy_runs<3>
                    : pixel == 4 ? copy_runs<4>
                                 : copy_runs<0>;
  for_each_row(visible.height, [&](int row) {
    copy(runs, source.ptr(row_of(visible.y + row - area.y)), destination.ptr(visible.y + row),
         pixel);
  });
}

// Where `index` falls within 0 to `length` - 1, however far outside it lies.
int fold(int index, int length, Border border) {
  if (border == Border::replicate) return std::clamp(index, 0, length - 1);
  const int period = border == Border::wrap ? length : 2 * length;
  const int phase = (index % period + period) % period;
  return phase < length ? phase : period - 1 - phase;
}

auto folding(int first, int length, Border border) {
  return [=](int offset) { return fold(first + offset, length, border); };
}

// The destination, ready to be drawn on, and `part` of the source in its form.
std::pair<cv::Mat, cv::Mat&> drawing_pair(const Call& call, Image source, cv::Rect part,
                                          Image destination) {
  cv::Mat pixels = call.read(source)(part);
  // Holding on to the destination's pixels would have them all copied.
  if (source == destination) pixels = copy_of(pixels);
  cv::Mat& canvas = call.edit(destination, std::min(pixels.channels(), 3));
  return {with_depth(with_channels(pixels, canvas.channels()), canvas.depth()), canvas};
}

// What a copy of `size` from `origin` reads of a source whose edges repeat.
cv::Rect part_read(cv::Point origin, cv::Size size, cv::Size source) {
  const cv::Point first(std::min(origin.x, source.width - 1),
                        std::min(origin.y, source.height - 1));
  return cv::Rect(first, size) & cv::Rect({}, source);
}

// The stretch of a destination axis whose source exists. An overhang that only comes from rounding
// stays in, and repeats the edge: cutting it off would leave a line between abutting copies.
cv::Range backed_by_source(double from, double length, int rounded_from, int rounded_length,
                           int source_length) {
  constexpr double rounding = 0.5 + 1e-6;
  const bool fits = from + length <= source_length + rounding;
  return {std::max(0, -rounded_from),
          fits ? rounded_length : std::min(rounded_length, source_length - rounded_from)};
}

}  // namespace

void copyTo(Image source, Image destination, Rect from, Point to) {
  const Call call("copyTo");
  const cv::Rect wanted = call.pixels(rect_at(to, from.size()));
  const cv::Point origin = call.pixels(from.origin());
  const cv::Size whole = call.stored(source).size();
  const cv::Range columns =
      backed_by_source(from.x, from.width, origin.x, wanted.width, whole.width);
  const cv::Range rows =
      backed_by_source(from.y, from.height, origin.y, wanted.height, whole.height);
  if (columns.size() <= 0 || rows.size() <= 0) {
    call.edit(destination, std::min(call.stored(source).pixels.channels(), 3));
    return;
  }
  const cv::Rect part = part_read(origin + cv::Point(columns.start, rows.start),
                                  {columns.size(), rows.size()}, whole);
  auto [pixels, canvas] = drawing_pair(call, source, part, destination);
  gather(pixels, canvas,
         {wanted.x + columns.start, wanted.y + rows.start, columns.size(), rows.size()},
         folding(origin.x + columns.start - part.x, pixels.cols, Border::replicate),
         folding(origin.y + rows.start - part.y, pixels.rows, Border::replicate));
}

void trim(Image source, Image destination, Rect window) {
  const Call call("trim");
  const cv::Mat pixels = call.read(source);
  const cv::Rect cut(call.pixels(window.origin()), call.pixels(window.size()));
  if (cut == cv::Rect({}, pixels.size())) return call.write(destination, pixels);
  cv::Mat result(cut.size(), pixels.type());
  gather(pixels, result, {{}, cut.size()}, folding(cut.x, pixels.cols, Border::reflect),
         folding(cut.y, pixels.rows, Border::reflect));
  call.write(destination, result);
}

void flip(Image source, Image destination, Flip direction) {
  const Call call("flip");
  const cv::Mat pixels = call.read(source);
  cv::Mat result(pixels.size(), pixels.type());
  for_each_strip(pixels.rows, [&](cv::Range rows) {
    const cv::Range opposite(pixels.rows - rows.end, pixels.rows - rows.start);
    cv::flip(pixels.rowRange(direction == Flip::top_bottom ? opposite : rows),
             result.rowRange(rows), static_cast<int>(direction));
  });
  call.write(destination, result);
}

void copyMakeBorder(Image source, Image destination, Rect from, Rect to, Margins margins,
                    Border border) {
  const Call call("copyMakeBorder");
  const cv::Rect area = call.pixels(to);
  const cv::Point origin = call.pixels(from.origin());
  const cv::Point before = call.pixels(Point{margins.left, margins.top});
  const cv::Point after = call.pixels(Point{margins.right, margins.bottom});
  if (from.width <= 0 || from.height <= 0) call.fail("the source rectangle has no pixels");
  const auto axis = [border](int first, int source_length, int margin, int inner) {
    return [=](int offset) {
      return std::clamp(
          first + fold(offset - margin, std::clamp(inner, 1, source_length + 1), border), 0,
          source_length - 1);
    };
  };
  auto [pixels, canvas] = drawing_pair(call, source, {{}, call.stored(source).size()}, destination);
  gather(pixels, canvas, area,
         axis(origin.x, pixels.cols, before.x, area.width - before.x - after.x),
         axis(origin.y, pixels.rows, before.y, area.height - before.y - after.y));
}

void tile(Image source, Image destination, Size size, Repeat repeat, Cover cover) {
  const Call call("tile");
  const cv::Mat cell = call.read(source);
  const Border border = repeat == Repeat::mirrored ? Border::reflect : Border::wrap;
  cv::Mat result(call.pixels(size), cell.type());
  // The columns are gathered for one row of cells only; the rest is copies of whole rows.
  cv::Mat band(std::min(cell.rows, result.rows), result.cols, cell.type());
  gather(cell, band, {{}, band.size()}, folding(0, cell.cols, border), std::identity());
  gather(band, result, {{}, result.size()}, std::identity(), folding(0, cell.rows, border));
  if (cover == Cover::border) {
    const cv::Mat kept =
        with_depth(with_channels(call.read(destination), cell.channels()), cell.depth());
    const int width = std::min((result.cols - 1) / cell.cols * cell.cols, kept.cols) - cell.cols;
    const int height = std::min((result.rows - 1) / cell.rows * cell.rows, kept.rows) - cell.rows;
    const cv::Rect inside(cell.cols, cell.rows, width, height);
    if (!inside.empty()) kept(inside).copyTo(result(inside));
  }
  call.write(destination, result);
}

}  // namespace quorle::host
