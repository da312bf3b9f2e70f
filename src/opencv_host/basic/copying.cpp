// Primitives that move pixels without changing them. Each says, for every column and row that it
// fills, which column and row of the source goes there; one gather does the moving.
#include <cstring>
#include <vector>

#include "host/geometry.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// Neighbouring destination columns whose source columns are neighbours too.
struct ColumnRun {
  int to;
  int from;
  int length;
};

// Fills `area` of `destination`, as far as that exists, with source(row_of(y), column_of(x)); x and
// y count from the area's corner. Both have one type.
template <typename ColumnOf, typename RowOf>
void gather(const cv::Mat& source, cv::Mat& destination, cv::Rect area, ColumnOf column_of,
            RowOf row_of) {
  const cv::Rect visible = area & cv::Rect({}, destination.size());
  std::vector<ColumnRun> runs;
  for (int x = visible.x; x < visible.br().x; ++x) {
    const int from = column_of(x - area.x);
    if (!runs.empty() && runs.back().from + runs.back().length == from) {
      ++runs.back().length;
    } else {
      runs.push_back({.to = x, .from = from, .length = 1});
    }
  }
  const std::size_t pixel = source.elemSize();
  for_each_row(visible.height, [&](int row) {
    const uchar* in = source.ptr(row_of(visible.y + row - area.y));
    uchar* out = destination.ptr(visible.y + row);
    for (const ColumnRun& run : runs) {
      std::memcpy(out + run.to * pixel, in + run.from * pixel, run.length * pixel);
    }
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

// The destination, ready to be drawn on, and the source in its form.
std::pair<cv::Mat, cv::Mat&> drawing_pair(const Call& call, Image source, Image destination) {
  const cv::Mat pixels = call.read(source);
  cv::Mat& canvas = call.edit(destination, std::min(pixels.channels(), 3));
  return {with_depth(with_channels(pixels, canvas.channels()), canvas.depth()), canvas};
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
  auto [pixels, canvas] = drawing_pair(call, source, destination);
  const cv::Range columns =
      backed_by_source(from.x, from.width, origin.x, wanted.width, pixels.cols);
  const cv::Range rows =
      backed_by_source(from.y, from.height, origin.y, wanted.height, pixels.rows);
  if (columns.size() <= 0 || rows.size() <= 0) return;
  gather(pixels, canvas,
         {wanted.x + columns.start, wanted.y + rows.start, columns.size(), rows.size()},
         folding(origin.x + columns.start, pixels.cols, Border::replicate),
         folding(origin.y + rows.start, pixels.rows, Border::replicate));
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
  auto [pixels, canvas] = drawing_pair(call, source, destination);
  gather(pixels, canvas, area,
         axis(origin.x, pixels.cols, before.x, area.width - before.x - after.x),
         axis(origin.y, pixels.rows, before.y, area.height - before.y - after.y));
}

void tile(Image source, Image destination, Size size, Repeat repeat, Cover cover) {
  const Call call("tile");
  const cv::Mat cell = call.read(source);
  const Border border = repeat == Repeat::mirrored ? Border::reflect : Border::wrap;
  cv::Mat result(call.pixels(size), cell.type());
  gather(cell, result, {{}, result.size()}, folding(0, cell.cols, border),
         folding(0, cell.rows, border));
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
