#include "opencv_host/warp/projection.h"

#include <array>
#include <cmath>

#include "opencv_host/warp/line_sampling.h"
#include "opencv_host/warp/sampling.h"

namespace quorle::host {
namespace {

// Where the source lands. Each of its four sides becomes a line on the canvas, and being inside all
// four also means being in front of the horizon.
class Outline {
 public:
  Outline(cv::Size source, const cv::Matx33d& to_source, double bleed) {
    const auto row = [&](int i) { return cv::Vec3d(to_source.row(i).val); };
    sides_ = {row(0), source.width * row(2) - row(0), row(1), source.height * row(2) - row(1)};
    for (cv::Vec3d& side : sides_) {
      // Scaled and moved so that at a pixel's index it gives the share of the pixel inside it.
      side /= std::max(std::hypot(side[0], side[1]), 1e-30);
      side[2] += (side[0] + side[1] + 1) / 2 + bleed;
    }
  }

  // The pixels of a row that are inside every side by `share` or more.
  cv::Range span(int y, int width, double share) const {
    double first = 0;
    double last = width - 1;
    for (const cv::Vec3d& side : sides_) {
      const double lacking = share - side[1] * y - side[2];
      if (side[0] > 0) first = std::max(first, std::ceil(lacking / side[0]));
      if (side[0] < 0) last = std::min(last, std::floor(lacking / side[0]));
      if (side[0] == 0 && lacking > 0) return {0, 0};
    }
    if (first > last) return {0, 0};
    return {static_cast<int>(first), static_cast<int>(last) + 1};
  }

  float coverage(int x, int y) const {
    const auto inside = [&](std::size_t i) {
      return std::clamp(sides_[i][0] * x + sides_[i][1] * y + sides_[i][2], 0.0, 1.0);
    };
    return static_cast<float>(std::max(0.0, inside(0) + inside(1) - 1) *
                              std::max(0.0, inside(2) + inside(3) - 1));
  }

 private:
  std::array<cv::Vec3d, 4> sides_;  // left, right, top, bottom
};

// What one step of a pixel on the canvas spans in the source, as a line of evenly spaced taps. A
// bilinear tap already averages over a length of 1, so the taps spread over the rest.
struct Taps {
  static constexpr float longest_single = 1.25F;
  static constexpr float most = 6;

  QUORLE_INLINE explicit Taps(cv::Point2f span) {
    const float squared = span.dot(span);
    if (!(squared > longest_single * longest_single)) return;
    const float length = std::sqrt(squared);
    count = static_cast<int>(std::min(most, length / longest_single + 1));
    step = span * std::min((1 - 1 / length) / static_cast<float>(count - 1),
                           1 / static_cast<float>(count));
  }

  QUORLE_INLINE cv::Point2f offset(int tap) const {
    return step * (static_cast<float>(2 * tap + 1 - count) / 2);
  }

  int count = 1;
  cv::Point2f step;
};

template <typename Form>
QUORLE_INLINE Lanes average(const cv::Mat& source, cv::Point2f centre, const Taps& across,
                            const Taps& down) {
  if (across.count == 1 && down.count == 1) return Form::sample(source, centre.x, centre.y);
  Lanes sum{};
  for (int j = 0; j < down.count; ++j) {
    for (int i = 0; i < across.count; ++i) {
      const cv::Point2f tap = centre + across.offset(i) + down.offset(j);
      sum += Form::sample(source, tap.x, tap.y);
    }
  }
  return sum / static_cast<float>(across.count * down.count);
}

// Draws `columns` of a row. Those outside `covered` lie on the source's edge.
template <typename Form>
QUORLE_VECTORISED void draw_columns(const cv::Mat& source, cv::Mat& canvas, int y,
                                    const cv::Matx33d m, const Outline& outline, cv::Range columns,
                                    cv::Range covered) {
  const cv::Vec3d first = m * cv::Vec3d(0.5, y + 0.5, 1);
  std::uint8_t* row = canvas.ptr(y);
  for (int x = columns.start; x < columns.end; ++x) {
    const double w = first[2] + m(2, 0) * x;
    if (w <= 0) continue;
    const double per_w = 1 / w;
    const cv::Point2d at((first[0] + m(0, 0) * x) * per_w, (first[1] + m(1, 0) * x) * per_w);
    const Taps across((cv::Point2d(m(0, 0), m(1, 0)) - at * m(2, 0)) * per_w);
    const Taps down((cv::Point2d(m(0, 1), m(1, 1)) - at * m(2, 1)) * per_w);
    Lanes pixel = average<Form>(source, at - cv::Point2d(0.5, 0.5), across, down);
    if (x < covered.start || x >= covered.end) {
      pixel = mix(Form::load(row, x), pixel, outline.coverage(x, y));
    }
    Form::store(row, x, pixel);
  }
}

// Whether the map keeps lines evenly spaced and needs only one tap a pixel, as a turn does.
bool is_even(const cv::Matx33d& m) {
  return m(2, 0) == 0 && m(2, 1) == 0 && m(2, 2) == 1 &&
         std::max(std::hypot(m(0, 0), m(1, 0)), std::hypot(m(0, 1), m(1, 1))) <=
             Taps::longest_single;
}

template <typename Form>
void draw_row(const cv::Mat& source, cv::Mat& canvas, int y, const cv::Matx33d& m,
              const Outline& outline) {
  constexpr double trace = 1e-4;
  const cv::Range touched = outline.span(y, canvas.cols, trace);
  const cv::Range covered = outline.span(y, canvas.cols, 1 - trace);
  const auto draw = [&](cv::Range columns) {
    draw_columns<Form>(source, canvas, y, m, outline, columns, covered);
  };
  if (covered.empty() || !is_even(m) || !suits_line_sampling(source)) return draw(touched);
  draw({touched.start, covered.start});
  const cv::Vec3d first = m * cv::Vec3d(covered.start + 0.5, y + 0.5, 1);
  sample_line(source, {first[0] - 0.5, first[1] - 0.5}, {m(0, 0), m(1, 0)}, covered.size(),
              canvas.ptr(y, covered.start));
  draw({covered.end, touched.end});
}

}  // namespace

void draw_projected(const cv::Mat& source, cv::Mat& canvas, const cv::Matx33d& to_source,
                    double bleed) {
  const Outline outline(source.size(), to_source, bleed);
  with_pixel_form(canvas.type(), [&]<typename Form>(Form) {
    for_each_row(canvas.rows,
                 [&](int y) { draw_row<Form>(source, canvas, y, to_source, outline); });
  });
}

}  // namespace quorle::host
