/*
 * Collects shapes as closed outlines, each with its paint, and renders them into an antialiased
 * picture. Lines and brush strokes are first turned into band outlines, so every mark goes through
 * the same filling code. To render, the picture is split into horizontal strips, and each strip
 * replays the marks in the order they were added, so later ones lie on top. For each mark, its
 * edges are gathered in a coverage buffer, which is then swept to blend the paint into
 * floating-point pixels. Strips share nothing that they change except the result, where each
 * writes its own rows.
 */
#include "cli/stand_ins/easel.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <utility>

namespace quorle::cli {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int pieces_per_span = 8;
constexpr int scan_lines_per_row = 4;

// Asks `point_at` for indices from -1 to `spans` + 1, so the caller must give a meaning to those
// past either end. Each span adds its start but not its end, which the next span supplies; the
// very last point is added after the loop.
template <typename PointAt>
Path spline(int spans, const PointAt& point_at) {
  Path path;
  for (int span = 0; span < spans; ++span) {
    const cv::Point2f a = point_at(span - 1);
    const cv::Point2f b = point_at(span);
    const cv::Point2f c = point_at(span + 1);
    const cv::Point2f d = point_at(span + 2);
    for (int piece = 0; piece < pieces_per_span; ++piece) {
      const float t = static_cast<float>(piece) / pieces_per_span;
      path.push_back(b + (c - a + (2 * a - 5 * b + 4 * c - d + (3 * (b - c) + d - a) * t) * t) *
                             (t / 2));
    }
  }
  path.push_back(point_at(spans));
  return path;
}

// The outline of a band along the path, whose width is a function of the share of the way.
template <typename WidthAt>
Path band(const Path& along, const WidthAt& width_at) {
  // The path needs at least two points, as the share of the way is divided by `last`.
  const int last = static_cast<int>(along.size()) - 1;
  Path left;
  Path right;
  for (int i = 0; i <= last; ++i) {
    // The direction at a point runs from its neighbour before to its neighbour after; at the ends
    // the point itself stands in for the one that is lacking. Where the two coincide, the 1e-6
    // avoids a division by zero and the band has no width there.
    const cv::Point2f ahead = along[std::min(i + 1, last)] - along[std::max(i - 1, 0)];
    const float width = width_at(static_cast<float>(i) / static_cast<float>(last));
    const cv::Point2f aside = cv::Point2f(-ahead.y, ahead.x) *
                              (width / 2 / std::max(std::hypot(ahead.x, ahead.y), 1e-6F));
    left.push_back(along[i] + aside);
    right.push_back(along[i] - aside);
  }
  return left + reversed(right);
}

// How much of each pixel in a strip an outline covers. Every edge notes the change that it makes
// where it crosses a scan line, and a running sum along the row gives the cover.
class Coverage {
 public:
  explicit Coverage(cv::Size size)
      : width_(size.width), changes_(size.height, size.width + 2, 0.0F), spans_(size.height) {}

  // An edge going down counts as plus a quarter on each scan line it crosses and one going up as
  // minus a quarter, so a pixel inside a simple outline sums to 1 or -1 over its four lines.
  void add_edge(cv::Point2f from, cv::Point2f to) {
    const float change = (from.y < to.y ? 1.0F : -1.0F) / scan_lines_per_row;
    const auto line_below = [&](float y) {
      const auto within = std::clamp(y, 0.0F, static_cast<float>(changes_.rows));
      return cvCeil(within * scan_lines_per_row - 0.5F);
    };
    const int end = line_below(std::max(from.y, to.y));
    for (int line = line_below(std::min(from.y, to.y)); line < end; ++line) {
      const float y = (static_cast<float>(line) + 0.5F) / scan_lines_per_row;
      // Clamping, rather than dropping, the crossings left of the strip keeps the cover of shapes
      // that begin outside it.
      const float x = std::clamp(from.x + (to.x - from.x) * (y - from.y) / (to.y - from.y), 0.0F,
                                 static_cast<float>(width_));
      const int row = line / scan_lines_per_row;
      const int column = static_cast<int>(x);
      const float beyond = x - static_cast<float>(column);
      // At x = 2.25, pixel 2 gets three quarters of the change and the running sum reaches the
      // whole of it from pixel 3 on.
      changes_(row, column) += change * (1 - beyond);
      changes_(row, column + 1) += change * beyond;
      spans_[row] = {std::min(spans_[row].first, column), std::max(spans_[row].last, column + 1)};
    }
  }

  // Calls visit(x, y, cover) for the covered pixels, and starts afresh.
  template <typename Visit>
  void sweep(const Visit& visit) {
    for (int y = 0; y < changes_.rows; ++y) {
      // Taking the span and the changes resets them in passing, so one buffer serves all marks. An
      // untouched row has its `first` beyond its `last` and is skipped.
      const Span span = std::exchange(spans_[y], {});
      float sum = 0;
      for (int x = span.first; x <= span.last; ++x) {
        sum += std::exchange(changes_(y, x), 0.0F);
        // The absolute value makes the outline's direction irrelevant, and the limit of 1 keeps
        // overlapping parts of one outline from counting twice. The threshold ignores rounding
        // residue.
        if (x < width_ && std::abs(sum) > 1e-3F) visit(x, y, std::min(std::abs(sum), 1.0F));
      }
    }
  }

 private:
  struct Span {
    int first = std::numeric_limits<int>::max();
    int last = -1;
  };

  int width_;
  // Two spare columns: a crossing clamped to the right edge falls in column `width_` and also
  // writes to the one after it.
  cv::Mat_<float> changes_;
  std::vector<Span> spans_;
};

}  // namespace

Path curve(const Path& through) {
  const int last = static_cast<int>(through.size()) - 1;
  return spline(last, [&](int i) { return through[std::clamp(i, 0, last)]; });
}

Path loop(const Path& through) {
  const int count = static_cast<int>(through.size());
  // Wraps the indices on both sides, so that the curve ends on its first point again.
  return spline(count, [&](int i) { return through[(i + count) % count]; });
}

Path arc(cv::Point2f centre, cv::Size2f radii, float from, float to) {
  const int pieces = 10 + static_cast<int>(std::max(radii.width, radii.height));
  Path path;
  for (int i = 0; i <= pieces; ++i) {
    const float angle =
        mix(from, to, static_cast<float>(i) / static_cast<float>(pieces)) * pi / 180;
    path.push_back(centre +
                   cv::Point2f(radii.width * std::cos(angle), radii.height * std::sin(angle)));
  }
  return path;
}

Path operator+(Path first, const Path& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

Path reversed(Path path) {
  std::ranges::reverse(path);
  return path;
}

Path on_side(float side, Path path) {
  for (cv::Point2f& point : path) point.x *= side;
  return path;
}

void Easel::fill(Path outline, Paint paint) {
  // The outline must not be empty. These are copies of the extreme points, so they outlive the
  // move below.
  const auto [top, bottom] = std::ranges::minmax(outline, {}, &cv::Point2f::y);
  marks_.push_back({std::move(outline), std::move(paint), top.y, bottom.y});
}

void Easel::fill_view(Paint paint) {
  fill({view_.tl(), {view_.br().x, view_.y}, view_.br(), {view_.x, view_.br().y}},
       std::move(paint));
}

void Easel::line(const Path& along, float width, Paint paint) {
  fill(band(along, [&](float) { return width; }), std::move(paint));
}

void Easel::stroke(const Path& along, float width, Paint paint) {
  // The width follows a half ellipse: 0 at both ends, 0.6 of the full width a tenth of the way
  // along, and all of it in the middle.
  fill(band(along, [&](float t) { return width * std::sqrt(4 * t * (1 - t)); }), std::move(paint));
}

cv::Mat Easel::render_strip(cv::Size size, cv::Range rows) const {
  const cv::Point2f pixel(view_.width / static_cast<float>(size.width),
                          view_.height / static_cast<float>(size.height));
  const cv::Point2f origin(view_.x, view_.y + pixel.y * static_cast<float>(rows.start));
  const float bottom = origin.y + pixel.y * static_cast<float>(rows.size());
  const auto in_strip = [&](cv::Point2f point) {
    return cv::Point2f((point.x - origin.x) / pixel.x, (point.y - origin.y) / pixel.y);
  };

  // Colours are weighted by alpha until all marks are down.
  cv::Mat_<cv::Vec4f> strip(rows.size(), size.width, cv::Vec4f());
  Coverage coverage(strip.size());
  for (const Mark& mark : marks_) {
    if (mark.bottom < origin.y || mark.top > bottom) continue;
    // Starting from the last corner closes the outline.
    cv::Point2f from = in_strip(mark.outline.back());
    for (const cv::Point2f& corner : mark.outline) {
      const cv::Point2f to = in_strip(corner);
      coverage.add_edge(std::exchange(from, to), to);
    }
    coverage.sweep([&](int x, int y, float cover) {
      cv::Vec4f colour = mark.paint(origin.x + (static_cast<float>(x) + 0.5F) * pixel.x,
                                    origin.y + (static_cast<float>(y) + 0.5F) * pixel.y);
      // The paint's opacity moves into the blending weight, and 255 takes its place so that alpha
      // builds up along with the colours.
      const float opacity = std::exchange(colour[3], 255.0F);
      strip(y, x) = mix(strip(y, x), colour, cover * opacity);
    });
  }
  for (cv::Vec4f& colour : std::span(strip[0], strip.total())) {
    const float alpha = colour[3];
    // Undoes the weighting; the lower limit keeps untouched pixels at 0 instead of dividing by
    // zero.
    colour *= 255 / std::max(alpha, 1e-3F);
    colour[3] = alpha;
  }
  return strip;
}

cv::Mat Easel::picture(cv::Size size) const {
  cv::Mat result(size, CV_8UC4);
  host::for_each_strip(size.height, [&](cv::Range rows) {
    render_strip(size, rows).convertTo(result.rowRange(rows), CV_8U);
  });
  return result;
}

}  // namespace quorle::cli
