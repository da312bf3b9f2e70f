#include "opencv_host/drawing/band.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <opencv2/core/hal/intrin.hpp>

#include "opencv_host/core/luma.h"

namespace quorle::host {
namespace {

// Blue, green, red and alpha in one register.
using Lanes = cv::v_float32x4;
constexpr int lanes = 4;

Lanes all(float value) { return cv::v_setall_f32(value); }
Lanes lanes_of(cv::Vec3f colour, float alpha) { return {colour[0], colour[1], colour[2], alpha}; }
Lanes held(Lanes value, Lanes low, Lanes high) { return cv::v_min(cv::v_max(value, low), high); }

// A mix of samples stays within their range, so it needs no saturating.
template <typename Sample>
QUORLE_INLINE Sample rounded_sample(float level) {
  if constexpr (std::is_same_v<Sample, float>) return level;
  return static_cast<Sample>(static_cast<int>(level + 0.5F));
}

// Lays `paint`, a colour that is already multiplied by `alpha` (0 to 1), over the pixel.
template <typename Sample, int Channels>
QUORLE_INLINE void lay(cv::Vec<Sample, Channels>& pixel, Lanes paint, float alpha) {
  float colour[lanes];
  cv::v_store(colour, paint);
  float kept = 1 - alpha;
  if constexpr (Channels == 1) {
    const float luma = luma_of(cv::Vec3f(colour));
    pixel[0] = rounded_sample<Sample>(pixel[0] * kept + luma);
  } else if constexpr (Channels == 3) {
    for (int c = 0; c < 3; ++c) pixel[c] = rounded_sample<Sample>(pixel[c] * kept + colour[c]);
  } else {
    kept *= std::clamp<float>(pixel[3], 0, 255) / 255;
    const float total = alpha + kept;
    for (int c = 0; c < 3; ++c)
      pixel[c] = rounded_sample<Sample>((pixel[c] * kept + colour[c]) / total);
    pixel[3] = rounded_sample<Sample>(255 * total);
  }
}

// Less than this changes no 8-bit sample.
constexpr float faintest = 1.0F / 512;

// A stamp is sampled a run of pixels at a time, each channel in an array of its own, so that the
// work spreads over the vector lanes. Each pixel still gets the same arithmetic, in the same order,
// as it would one at a time.
constexpr int run_length = 32;
constexpr int vector_floats = 8;

// A sprite level and the way a stamp lies on it, along one row of the canvas.
struct StampView {
  const std::uint32_t* texels;  // blue, green, red and alpha, from the lowest byte up
  int stride;                   // texels per row
  cv::Point2f last;             // the largest texel coordinates
  cv::Point2f start;            // where the row's first pixel falls, in texels
  cv::Point2f step;             // from one pixel to the next, in texels
  cv::Vec3f gain;
  cv::Vec3f offset;
  float opacity;  // per level of alpha
};

// The paint that a stamp lays on a run: its colour, already multiplied by its alpha, and the alpha.
struct StampedRun {
  float paint[3][run_length];
  float alpha[run_length];
};

// Both as the vector instructions have it, so that the result has the same sign of zero.
QUORLE_INLINE float larger(float a, float b) { return a > b ? a : b; }
QUORLE_INLINE float smaller(float a, float b) { return a < b ? a : b; }

QUORLE_INLINE float channel_of(std::uint32_t texel, int channel) {
  return static_cast<float>((texel >> (8 * channel)) & 0xFFU);
}

// Bilinear samples of pixels `first` to `first` + `count` - 1 of the row, and of a few more up to a
// whole number of vectors: the coordinates are held to the sprite, so reading them is safe. Where a
// sample is too faint to change anything, its alpha and paint are 0, which leave a pixel as it is.
QUORLE_VECTORISED void stamp_run(const StampView& view, int first, int count, StampedRun& run) {
  count = (count + vector_floats - 1) / vector_floats * vector_floats;
  int corner[run_length];
  float rightwards[run_length];
  float downwards[run_length];
  for (int i = 0; i < count; ++i) {
    const auto x = static_cast<float>(first + i);
    const float u = std::clamp(view.start.x + x * view.step.x, 0.0F, view.last.x);
    const float v = std::clamp(view.start.y + x * view.step.y, 0.0F, view.last.y);
    const int column = static_cast<int>(std::min(u, view.last.x - 1));
    const int row = static_cast<int>(std::min(v, view.last.y - 1));
    rightwards[i] = u - static_cast<float>(column);
    downwards[i] = v - static_cast<float>(row);
    corner[i] = row * view.stride + column;
  }
  // Each pixel's texel and the one to its right, then the two below them.
  std::uint32_t upper[2 * run_length];
  std::uint32_t lower[2 * run_length];
  for (int i = 0; i < count; ++i) {
    const std::uint32_t* texel = view.texels + corner[i];
    std::memcpy(upper + 2 * i, texel, 2 * sizeof(std::uint32_t));
    std::memcpy(lower + 2 * i, texel + view.stride, 2 * sizeof(std::uint32_t));
  }
  for (int i = 0; i < count; ++i) {
    float sample[lanes];
    for (int c = 0; c < lanes; ++c) {
      const float upper_left = channel_of(upper[2 * i], c);
      const float lower_left = channel_of(lower[2 * i], c);
      const float above =
          upper_left + (channel_of(upper[2 * i + 1], c) - upper_left) * rightwards[i];
      const float below =
          lower_left + (channel_of(lower[2 * i + 1], c) - lower_left) * rightwards[i];
      sample[c] = above + (below - above) * downwards[i];
    }
    const float alpha = sample[3] * view.opacity;
    const auto shown = static_cast<float>(alpha >= faintest);
    run.alpha[i] = alpha * shown;
    for (int c = 0; c < 3; ++c) {
      const float paint = sample[c] * view.gain[c] + view.offset[c] * alpha;
      run.paint[c][i] = smaller(larger(paint, 0), 255 * alpha) * shown;
    }
  }
}

template <typename Pixel>
void lay_run(Pixel* pixels, const StampedRun& run, int count) {
  for (int i = 0; i < count; ++i) {
    const float alpha = run.alpha[i];
    if (alpha < faintest) continue;
    lay(pixels[i], lanes_of({run.paint[0][i], run.paint[1][i], run.paint[2][i]}, 0), alpha);
  }
}

// The common case, with the pixels' arithmetic in the vector lanes as well. A faint sample gives
// each pixel back: its own level times 1, plus 0, rounded.
QUORLE_VECTORISED void lay_colour_run(std::uint8_t* __restrict samples, const StampedRun& run,
                                      int count) {
  for (int i = 0; i < count; ++i) {
    const float alpha = run.alpha[i];
    const float kept = 1 - alpha;
    for (int c = 0; c < 3; ++c) {
      const float level = static_cast<float>(samples[3 * i + c]) * kept + run.paint[c][i];
      samples[3 * i + c] = static_cast<std::uint8_t>(static_cast<int>(level + 0.5F));
    }
  }
}

template <>
void lay_run(cv::Vec3b* pixels, const StampedRun& run, int count) {
  lay_colour_run(pixels->val, run, count);
}

// The x for which start + x * step lies from 0 to `limit`, taken out of `range`.
void narrow(cv::Vec2f& range, float start, float step, float limit) {
  if (std::abs(step) < 1e-9F) {
    if (start < 0 || start > limit) range[1] = range[0] - 1;
    return;
  }
  const float a = -start / step;
  const float b = (limit - start) / step;
  range = {std::max(range[0], std::min(a, b)), std::min(range[1], std::max(a, b))};
}

}  // namespace

// Coverage is worked out a whole register at a time, so the rows have room for one more.
Band::Band(cv::Mat& canvas, cv::Range rows)
    : canvas_(canvas),
      area_(0, rows.start, canvas.cols, rows.size()),
      stride_(canvas.cols + lanes) {}

void Band::draw(const Marks& list, const Marks::Mark& mark) {
  switch (canvas_.type()) {
    case CV_8UC1: return draw_as<cv::Vec<std::uint8_t, 1>>(list, mark);
    case CV_8UC3: return draw_as<cv::Vec3b>(list, mark);
    case CV_8UC4: return draw_as<cv::Vec4b>(list, mark);
    case CV_32FC1: return draw_as<cv::Vec<float, 1>>(list, mark);
    case CV_32FC3: return draw_as<cv::Vec3f>(list, mark);
    default: return draw_as<cv::Vec4f>(list, mark);
  }
}

template <typename Pixel>
void Band::draw_as(const Marks& list, const Marks::Mark& mark) {
  const cv::Rect box =
      area_ & cv::Rect(cv::Point(cvFloor(mark.box.x), cvFloor(mark.box.y)),
                       cv::Point(cvFloor(mark.box.br().x) + 1, cvFloor(mark.box.br().y) + 1));
  if (box.empty()) return;
  if (const auto* stamp = std::get_if<Marks::Stamp>(&mark.shape)) {
    return paint_stamp<Pixel>(*stamp, mark.ink, box);
  }
  coverage_.resize(stride_ * area_.height);
  if (const auto* line = std::get_if<Marks::Line>(&mark.shape)) {
    const Vertex* points = &list.vertices_[line->first];
    last_run_.assign(area_.height, -1);
    for (std::size_t i = 1; i < line->count; ++i) cover_piece(points[i - 1], points[i]);
  } else {
    const auto polygon = std::get<Marks::Polygon>(mark.shape);
    cover_polygon(std::span(list.vertices_).subspan(polygon.first, polygon.count), box,
                  mark.ink.opacity);
  }
  paint_runs<Pixel>(mark.ink);
}

// A pixel is covered by how far its centre lies inside the piece, give or take half a pixel.
void Band::cover_piece(Vertex from, Vertex to) {
  const float reach = std::max({from.radius, to.radius, 0.5F}) + 0.5F;
  const int top = std::max(cvCeil(std::min(from.at.y, to.at.y) - reach), area_.y);
  const int bottom = std::min(cvFloor(std::max(from.at.y, to.at.y) + reach), area_.br().y - 1);
  if (top > bottom) return;

  const cv::Point2f step = to.at - from.at;
  const cv::Point2f per_length = step / std::max(step.dot(step), 1e-9F);
  const float left = std::max(std::min(from.at.x, to.at.x) - reach, 0.0F);
  const float right = std::min<float>(std::max(from.at.x, to.at.x) + reach, area_.width - 1);
  const bool level = std::abs(step.y) < 1;
  const float slope = level ? 0 : step.x / step.y;
  const float half_run = level ? 1e9F : reach * std::sqrt(1 + slope * slope);
  for (int y = top; y <= bottom; ++y) {
    const float dy = static_cast<float>(y) - from.at.y;
    const float middle = from.at.x + dy * slope;
    const float low = std::max(left, middle - half_run);
    const float high = std::min(right, middle + half_run);
    if (low > high) continue;
    const Run run{y, cvCeil(low), cvFloor(high) + 1};
    float* coverage = coverage_row(y);
    int x = run.first;
    for (; x < run.end; x += lanes) {
      const Lanes dx = all(static_cast<float>(x) - from.at.x) + Lanes(0, 1, 2, 3);
      const Lanes t = held(dx * all(per_length.x) + all(dy * per_length.y), all(0), all(1));
      const Lanes across = dx - t * all(step.x);
      const Lanes down = all(dy) - t * all(step.y);
      const Lanes radius = all(from.radius) + t * all(to.radius - from.radius);
      const Lanes inside =
          cv::v_max(radius, all(0.5F)) + all(0.5F) - cv::v_sqrt(across * across + down * down);
      const Lanes covered = cv::v_min(inside, all(1)) * cv::v_min(radius + radius, all(1));
      cv::v_store(coverage + x, cv::v_max(covered, cv::v_load(coverage + x)));
    }
    add_piece_run(run);
  }
}

// The runs of successive pieces on a row mostly overlap, and are merged as they come, so that each
// pixel is visited about once. A pixel that is listed twice would only be painted on its first
// run: the later ones find its coverage cleared.
void Band::add_piece_run(Run run) {
  int& last = last_run_[run.y - area_.y];
  if (last >= 0 && run.first <= runs_[last].end && runs_[last].first <= run.end) {
    runs_[last].first = std::min(runs_[last].first, run.first);
    runs_[last].end = std::max(runs_[last].end, run.end);
  } else {
    last = static_cast<int>(runs_.size());
    runs_.push_back(run);
  }
}

// Every edge adds, to each pixel that it crosses, the change in the area to its right; the running
// sum along a row is then the winding number, averaged over the pixel. Between the pixels that the
// edges cross it stays the same, so those stretches are filled with one level, or skipped where the
// polygon leaves them bare.
void Band::cover_polygon(std::span<const Vertex> corners, cv::Rect box, float opacity) {
  const cv::Point2f to_corner(0.5F, 0.5F);
  for (std::size_t i = 1; i < corners.size(); ++i) {
    if (corners[i].radius < 0) continue;
    add_edge(corners[i - 1].at + to_corner, corners[i].at + to_corner, box);
  }
  std::ranges::sort(crossed_, {}, [](const Run& run) { return std::pair(run.y, run.first); });
  const auto level_of = [](float winding) {
    return std::abs(winding - 2 * static_cast<float>(cvRound(winding / 2)));
  };
  auto next = crossed_.begin();
  for (int y = box.y; y < box.br().y; ++y) {
    float* coverage = coverage_row(y);
    float winding = 0;
    int x = box.x;
    const auto fill_up_to = [&](int end) {
      const float level = level_of(winding);
      if (x < end && level * opacity > faintest) {
        std::fill(coverage + x, coverage + end, level);
        add_run({y, x, end});
      }
      x = std::max(x, end);
    };
    for (; next != crossed_.end() && next->y == y; ++next) {
      fill_up_to(next->first);
      const int first = x;
      for (; x < next->end; ++x) {
        winding += coverage[x];
        coverage[x] = level_of(winding);
      }
      if (x > first) add_run({y, first, x});
    }
    fill_up_to(box.br().x);
  }
  crossed_.clear();
}

// Lists the pixels of a row, in one run with the last where they follow on from it.
void Band::add_run(Run run) {
  if (!runs_.empty() && runs_.back().y == run.y && runs_.back().end == run.first) {
    runs_.back().end = run.end;
  } else {
    runs_.push_back(run);
  }
}

void Band::add_edge(cv::Point2d from, cv::Point2d to, cv::Rect box) {
  const double sign = from.y < to.y ? 1 : -1;
  if (sign < 0) std::swap(from, to);
  if (to.y - from.y < 1e-9 || to.y <= box.y || from.y >= box.br().y) return;
  const double slope = (to.x - from.x) / (to.y - from.y);
  for (int y = std::max(cvFloor(from.y), box.y); y < std::min(cvCeil(to.y), box.br().y); ++y) {
    const double top = std::max<double>(y, from.y);
    const double bottom = std::min<double>(y + 1, to.y);
    const double width = std::max(std::abs(slope) * (bottom - top), 1e-6);
    const double left = from.x + ((slope > 0 ? top : bottom) - from.y) * slope;
    // The area between the edge and a vertical line at x, in a row of height 1.
    const auto area_up_to = [&](double x) {
      const double within = std::clamp(x - left, 0.0, width);
      return within * within / (2 * width) + std::max(x - left - width, 0.0);
    };
    const int first = std::max(cvFloor(left), box.x);
    const int last = std::min(std::max(cvCeil(left + width), first), box.br().x - 1);
    float* coverage = coverage_row(y);
    double before = 0;
    if (first <= last) crossed_.push_back({y, first, last + 1});
    double area_before = area_up_to(first);
    for (int x = first; x <= last; ++x) {
      const double area = area_up_to(x + 1);
      const double covered = area - area_before;
      coverage[x] += static_cast<float>(sign * (bottom - top) * (covered - before));
      before = covered;
      area_before = area;
    }
  }
}

template <typename Pixel>
void lay_by_coverage_plainly(Pixel* pixels, float* coverage, int count, Ink ink) {
  const Lanes colour = lanes_of(ink.colour, 0);
  for (int x = 0; x < count; ++x) {
    const float alpha = coverage[x] * ink.opacity;
    if (alpha > faintest) lay(pixels[x], colour * all(alpha), alpha);
    coverage[x] = 0;
  }
}

template void lay_by_coverage_plainly(cv::Vec3b*, float*, int, Ink);

// The same arithmetic in the vector lanes. Where the ink is too faint to change anything, its alpha
// is 0, which gives each pixel back: its own level times 1, plus 0, rounded.
QUORLE_VECTORISED void lay_by_coverage(cv::Vec3b* pixels, float* __restrict coverage, int count,
                                       Ink ink) {
  std::uint8_t* __restrict samples = pixels->val;
  const cv::Vec3f colour = ink.colour;
  for (int x = 0; x < count; ++x) {
    const float covered = coverage[x] * ink.opacity;
    const float alpha = covered * static_cast<float>(covered > faintest);
    const float kept = 1 - alpha;
    for (int c = 0; c < 3; ++c) {
      const float level = static_cast<float>(samples[3 * x + c]) * kept + colour[c] * alpha;
      samples[3 * x + c] = static_cast<std::uint8_t>(static_cast<int>(level + 0.5F));
    }
    coverage[x] = 0;
  }
}

template <typename Pixel>
void Band::paint_runs(Ink ink) {
  for (const auto [y, first, end] : runs_) {
    Pixel* pixels = canvas_.ptr<Pixel>(y) + first;
    if constexpr (std::is_same_v<Pixel, cv::Vec3b>) {
      lay_by_coverage(pixels, coverage_row(y) + first, end - first, ink);
    } else {
      lay_by_coverage_plainly(pixels, coverage_row(y) + first, end - first, ink);
    }
  }
  // Only now, as a later run may have needed them: the lanes past the end of each run. Those of a
  // run that was merged into another lie past the end of that one, or within another run.
  for (const auto [y, first, end] : runs_) cv::v_store(coverage_row(y) + end, all(0));
  runs_.clear();
}

template <typename Pixel>
void Band::paint_stamp(const Marks::Stamp& stamp, Ink ink, cv::Rect box) {
  const auto [centre, size, angle] = stamp.placement;
  const cv::Mat& level = stamp.sprite->level_for(size);
  const cv::Point2f last(static_cast<float>(level.cols - 1), static_cast<float>(level.rows - 1));
  const cv::Point2f u_axis = heading(angle) * ((last.x - 1) / size.width);
  const cv::Point2f v_axis = quarter_turn(heading(angle)) * ((last.y - 1) / size.height);

  // Every tint is: the sprite's colour x gain + offset.
  cv::Vec3f gain = cv::Vec3f::all(stamp.tint == Tint::flat ? 0 : 1);
  cv::Vec3f offset;
  if (stamp.tint == Tint::flat) offset = ink.colour;
  if (stamp.tint == Tint::multiply) gain = ink.colour / 255;
  if (stamp.tint == Tint::shaded) offset = ink.colour - stamp.sprite->mean_colour();
  StampView view{.texels = level.ptr<std::uint32_t>(),
                 .stride = static_cast<int>(level.step1() / lanes),
                 .last = last,
                 .start = {},
                 .step = {u_axis.x, v_axis.x},
                 .gain = gain * ink.opacity,
                 .offset = offset,
                 .opacity = ink.opacity / 255};

  StampedRun run;
  for (int y = box.y; y < box.br().y; ++y) {
    const cv::Point2f start = cv::Point2f(cv::Point(box.x, y)) - centre;
    view.start = {start.dot(u_axis) + last.x / 2, start.dot(v_axis) + last.y / 2};
    cv::Vec2f range(0, static_cast<float>(box.width - 1));
    narrow(range, view.start.x, u_axis.x, last.x);
    narrow(range, view.start.y, v_axis.x, last.y);
    if (range[0] > range[1]) continue;
    Pixel* pixels = canvas_.ptr<Pixel>(y) + box.x;
    for (int x = cvCeil(range[0]), end = cvFloor(range[1]) + 1; x < end; x += run_length) {
      const int count = std::min(run_length, end - x);
      stamp_run(view, x, count, run);
      lay_run(pixels + x, run, count);
    }
  }
}

}  // namespace quorle::host
