/*
 * Draws flat fills, rectangles, soft-edged circles and triangles, and colour ramps straight into
 * images. Circles and triangles are described by a function that tells how deep a point lies
 * inside them; paint_shape prepares the canvas and box, and paint_rows turns that depth into
 * coverage. Ramps are computed as a single row or column by ramp_line and then repeated over the
 * area by spread. Drawing is clipped to the canvas, so shapes may hang over its edges.
 */
#include "host/draw.h"

#include <array>
#include <cmath>
#include <cstring>

#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"

namespace quorle::host {
namespace {

// A grey image can take a grey without being widened.
int channels_for(Colour colour) { return colour == grey(colour.red) ? 1 : 3; }

template <typename Sample, typename Depth>
void paint_rows(cv::Mat& canvas, cv::Rect box, const cv::Scalar& paint, const Depth& depth_inside) {
  for_each_row(box.height, [&](int row) {
    const int y = box.y + row;
    for (int x = box.x; x < box.br().x; ++x) {
      // Depth is taken at the pixel's centre. A centre right on the outline gets half coverage,
      // one half a pixel inside gets all of it, and one half a pixel outside gets none, which
      // gives an edge one pixel wide.
      const double coverage = std::min(depth_inside(x + 0.5, y + 0.5) + 0.5, 1.0);
      // Written as a negation so that a NaN coverage is skipped too.
      if (!(coverage > 0)) continue;
      auto* pixel = canvas.ptr<Sample>(y, x);
      for (int c = 0; c < canvas.channels(); ++c) {
        pixel[c] = cv::saturate_cast<Sample>(pixel[c] + (paint[c] - pixel[c]) * coverage);
      }
    }
  });
}

// Paints a shape within `bounds`, given by how many pixels deep a point lies inside it.
template <typename Depth>
void paint_shape(const Call& call, Image image, Rect bounds, Colour colour,
                 const Depth& depth_inside) {
  const cv::Scalar paint = call.scalar(colour);
  cv::Mat& canvas = call.edit(image, channels_for(colour));
  // Soft edges reach half a pixel past the outline, so the box grows by one on each side before it
  // is clipped.
  const cv::Rect box =
      call.pixels(Rect{bounds.x - 1, bounds.y - 1, bounds.width + 2, bounds.height + 2}) &
      cv::Rect({}, canvas.size());
  if (canvas.depth() == CV_8U) {
    paint_rows<uchar>(canvas, box, paint, depth_inside);
  } else {
    paint_rows<float>(canvas, box, paint, depth_inside);
  }
}

// A ramp over `area` as 8-bit colour, for the part `visible` of it: one row or one column. The
// weight is rounded before it mixes the colours, which makes opposite ramps exact complements.
cv::Mat ramp_line(const cv::Scalar& from, const cv::Scalar& to, Ramp direction, cv::Rect area,
                  cv::Rect visible) {
  const bool down = direction == Ramp::downwards;
  // Counts from the corner of the whole area, so clipping does not shift the ramp: an area that
  // starts at -10 begins its visible part at step 10.
  const int first = down ? visible.y - area.y : visible.x - area.x;
  const double length = down ? area.height : area.width;
  cv::Mat_<cv::Vec3b> line(down ? cv::Size(1, visible.height) : cv::Size(visible.width, 1));
  for (int i = 0; i < static_cast<int>(line.total()); ++i) {
    // Four pixels from 0 to 255 get 32, 96, 159 and 223 over 255. The opposite ramp gets the same
    // numbers in reverse, and each pair adds up to 255.
    const double weight = std::round(255 * (first + i + 0.5) / length) / 255;
    for (int c = 0; c < 3; ++c)
      line(i)[c] = cv::saturate_cast<uchar>(from[c] + (to[c] - from[c]) * weight);
  }
  return line;
}

cv::Mat spread(const cv::Mat& line, cv::Size size) {
  if (line.cols == size.width && line.rows == 1) return stacked(line, size.height);
  cv::Mat result(size, line.type());
  const std::size_t row_bytes = result.step;
  // Doubling what is there already fills a row in a few long copies.
  for_each_row(size.height, [&](int y) {
    uchar* row = result.ptr(y);
    std::memcpy(row, line.ptr(y), line.elemSize());
    // Each copy takes only bytes already filled, so the ranges never overlap. A row of 30 bytes
    // grows from 3 to 6, 12 and 24, and the last copy is cut to 6.
    for (std::size_t done = line.elemSize(); done < row_bytes; done *= 2)
      std::memcpy(row + done, row, std::min(done, row_bytes - done));
  });
  return result;
}

}  // namespace

void fill(Image image, Colour colour) {
  const Call call("fill");
  cv::Mat& pixels = call.stored(image).pixels;
  const int type = CV_MAKETYPE(pixels.depth(), std::max(pixels.channels(), channels_for(colour)));
  // Stores one painted row in place of the full height, so pixels.rows no longer tells how tall
  // the image is; fill_gradient therefore asks the stored image for its size().
  pixels = cv::Mat(1, pixels.cols, type, call.scalar(colour));
}

void draw_rect(Image image, Rect rect, Colour colour) {
  const Call call("draw_rect");
  const cv::Scalar paint = call.scalar(colour);
  const cv::Mat& canvas = call.edit(image, channels_for(colour));
  const cv::Rect visible = call.pixels(rect) & cv::Rect({}, canvas.size());
  for_each_strip(visible.height,
                 [&](cv::Range rows) { canvas(visible).rowRange(rows).setTo(paint); });
}

void draw_circle(Image image, Point centre, double radius, Colour colour) {
  const Call call("draw_circle");
  // Returns before the canvas is opened for editing, so a radius of zero or less leaves the image
  // as it was.
  if (call.finite("radius", radius) <= 0) return;
  paint_shape(call, image, {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, colour,
              [&](double x, double y) {
                return radius -
                       std::sqrt((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y));
              });
}

void draw_triangle(Image image, Point a, Point b, Point c, Colour colour) {
  const Call call("draw_triangle");
  call.check_finite({a.x, a.y, b.x, b.y, c.x, c.y});
  // Twice the signed area: its sign tells which way round the corners run. Zero means they lie on
  // one line or coincide, and returning then also keeps a zero-length edge from being divided by
  // below.
  const double turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (turn == 0) return;
  const auto edge = [turn](Point from, Point to) {
    // Dividing by the edge's length turns the cross product into a distance in pixels, and the
    // sign of turn makes the inside positive whichever way the corners run.
    const double scale = std::copysign(1 / std::hypot(to.x - from.x, to.y - from.y), turn);
    return [=](double x, double y) {
      return ((to.x - from.x) * (y - from.y) - (to.y - from.y) * (x - from.x)) * scale;
    };
  };
  const std::array edges{edge(a, b), edge(b, c), edge(c, a)};
  const auto [left, right] = std::minmax({a.x, b.x, c.x});
  const auto [top, bottom] = std::minmax({a.y, b.y, c.y});
  paint_shape(call, image, {left, top, right - left, bottom - top}, colour,
              [&](double x, double y) {
                // The smallest of the three distances decides, so a point beyond even one edge
                // counts as outside.
                return std::min({edges[0](x, y), edges[1](x, y), edges[2](x, y)});
              });
}

void fill_gradient(Image image, Colour from, Colour to, Ramp direction) {
  const Call call("fill_gradient");
  const cv::Mat& pixels = call.stored(image).pixels;
  const cv::Rect whole({}, call.stored(image).size());
  const cv::Mat line = ramp_line(call.scalar(from), call.scalar(to), direction, whole, whole);
  // The single line is converted to the image's form before it is spread, which spares converting
  // every pixel.
  call.write(image,
             spread(with_depth(with_channels(line, std::max(pixels.channels(), 3)), pixels.depth()),
                    whole.size()));
}

void fill_gradient_rect(Image mask, Colour from, Colour to, Ramp direction, Rect rect) {
  const Call call("fill_gradient_rect");
  // The loop below steps through three bytes per pixel, so the mask must have that form first.
  call.write(mask, as_colour(call.read(mask)));
  cv::Mat& weights = call.edit(mask);
  const cv::Rect area = call.pixels(rect);
  const cv::Rect visible = area & cv::Rect({}, weights.size());
  if (visible.empty()) return;
  // The ramp scales the weights already in the mask instead of replacing them, so ramps over the
  // same rectangle multiply. It is measured over the unclipped area and built only for the visible
  // part.
  const cv::Mat ramp = spread(
      ramp_line(call.scalar(from), call.scalar(to), direction, area, visible), visible.size());
  for_each_row(visible.height, [&](int y) {
    uchar* weight = weights.ptr(visible.y + y, visible.x);
    const uchar* factor = ramp.ptr(y);
    for (int i = 0, samples = 3 * visible.width; i < samples; ++i)
      weight[i] = over_255(weight[i] * factor[i]);
  });
}

}  // namespace quorle::host
