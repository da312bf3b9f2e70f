#include "opencv_host/smooth/domain_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <opencv2/core/hal/intrin.hpp>

#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// Rows and columns take turns, each pass half as wide as the last to clear its streaks.
constexpr int passes = 3;

constexpr int steps_per_level = 4;
constexpr int largest_step = 3 * 256 * steps_per_level;

// Some neighbouring rows or columns. Working on several at once hides the latency of a running sum,
// and uses the whole of each cache line on the way down.
struct Lines {
  int count;
  int length;
  // In pixels: where the first line starts, and the way to the next line and to the next pixel.
  std::ptrdiff_t origin;
  std::ptrdiff_t across;
  std::ptrdiff_t along;

  std::ptrdiff_t at(int line, int i) const { return origin + line * across + i * along; }
};

constexpr int rows_together = 8;
constexpr int columns_together = 32;
constexpr int most_together = std::max(rows_together, columns_together);

template <typename Body>
void for_each_rows(cv::Size size, const Body& body) {
  constexpr int together = rows_together;
  const std::ptrdiff_t width = size.width;
  const auto strip = [&](cv::Range rows) {
    body(Lines{rows.size(), size.width, rows.start * width, width, 1});
  };
  for_each_strip(size.height, strip, together);
}

template <typename Body>
void for_each_columns(cv::Size size, const Body& body) {
  constexpr int together = columns_together;
  const auto strip = [&](cv::Range columns) {
    body(Lines{columns.size(), size.height, columns.start, 1, size.width});
  };
  for_each_strip(size.width, strip, together);
}

// The processor does not foresee a walk down the columns.
template <typename Pixel>
void prefetch_ahead(const Pixel* pixels, const Lines& lines, int i, int direction = 1) {
  constexpr int rows_ahead = 8;
  constexpr int per_cache_line = 64 / sizeof(Pixel);
  if (lines.across != 1) return;
  const int ahead = std::clamp(i + direction * rows_ahead, 0, lines.length - 1);
  for (int line = 0; line < lines.count; line += per_cache_line) {
    __builtin_prefetch(pixels + lines.at(line, ahead));
  }
}

cv::v_int32x4 load(const cv::Vec4s& pixel) { return cv::v_load_expand(pixel.val); }
void store(cv::Vec4s& pixel, const cv::v_float32x4& value) {
  cv::v_pack_store(pixel.val, cv::v_round(value));
}

QUORLE_VECTORISED void measure_steps(const cv::Vec4s* from, const cv::Vec4s* to, int count,
                                     ushort* __restrict steps) {
  constexpr int fine_per_step = fine_per_level / steps_per_level;
  const short* a = from->val;
  const short* b = to->val;
  for (int x = 0; x < count; ++x) {
    int sum = fine_per_step / 2;
    for (int c = 0; c < 4; ++c) sum += std::abs(a[4 * x + c] - b[4 * x + c]);
    steps[x] = static_cast<ushort>(std::min(sum / fine_per_step, largest_step));
  }
}

struct Stop {
  cv::v_float32x4 value;
};

// Room for `count` items that each thread keeps from one call to the next, where a fresh block
// would be mapped and faulted in for every band.
template <typename Item>
Item* scratch(std::size_t count) {
  thread_local std::vector<Item> room;
  if (room.size() < count) room.resize(count);
  return room.data();
}

// There and back along each line, every pixel drawn towards the last by `feedback` of their step.
void recurse(cv::Vec4s* pixels, const ushort* steps, const float* feedback, const Lines lines) {
  const auto count = static_cast<std::size_t>(lines.count);
  Stop* const values = scratch<Stop>(count * lines.length);
  float* const pulls = scratch<float>(count * lines.length);
  for (int line = 0; line < lines.count; ++line) {
    values[line].value = cv::v_cvt_f32(load(pixels[lines.at(line, 0)]));
  }
  for (int i = 1; i < lines.length; ++i) {
    prefetch_ahead(pixels, lines, i);
    prefetch_ahead(steps, lines, i);
    Stop* here = &values[i * count];
    const Stop* last = here - count;
    float* pull = &pulls[i * count];
    for (int line = 0; line < lines.count; ++line) {
      const cv::v_float32x4 own = cv::v_cvt_f32(load(pixels[lines.at(line, i)]));
      const float weight = pull[line] = feedback[steps[lines.at(line, i)]];
      here[line].value = own + (last[line].value - own) * cv::v_setall_f32(weight);
    }
  }
  // On the way back only the last value of each line is needed again: it stays in a small array.
  const int end = lines.length - 1;
  std::array<Stop, most_together> last;
  for (int line = 0; line < lines.count; ++line) {
    last[line] = values[end * count + line];
    store(pixels[lines.at(line, end)], last[line].value);
  }
  for (int i = end - 1; i >= 0; --i) {
    prefetch_ahead(pixels, lines, i, -1);
    const Stop* here = &values[i * count];
    const float* pull = &pulls[(i + 1) * count];
    for (int line = 0; line < lines.count; ++line) {
      const cv::v_float32x4 own = here[line].value;
      last[line].value = own + (last[line].value - own) * cv::v_setall_f32(pull[line]);
      store(pixels[lines.at(line, i)], last[line].value);
    }
  }
}

// For each pixel of some lines, the run of pixels within `radius` of it in the stretched domain.
class Boxes {
 public:
  Boxes(const ushort* steps, const Lines& lines, double stretch, double radius)
      : room_(lines.length + 1),
        starts_(static_cast<int>(cv::alignSize(lines.count, abreast)), room_),
        ends_(starts_.size()) {
    const cv::Mat1f positions = positions_of(steps, lines, static_cast<float>(stretch));
    for (int line = 0; line < lines.count; line += abreast) {
      find_ends(positions, line, static_cast<float>(radius));
    }
    for (int line = 0; line < lines.count; ++line) find_starts(line);
  }

  const ushort* starts(int line) const { return starts_[line]; }
  const ushort* ends(int line) const { return ends_[line]; }

 private:
  static constexpr int abreast = 4;

  // The lines that only make up the number repeat the last; each line ends on an infinity.
  cv::Mat1f positions_of(const ushort* steps, const Lines lines, float stretch) const {
    cv::Mat1f positions(starts_.size());
    for (int first = 0; first < positions.rows; first += abreast) {
      std::array<float, abreast> position{};
      for (int i = 0; i < lines.length; ++i) {
        for (int k = 0; k < abreast; ++k) {
          const int line = std::min(first + k, lines.count - 1);
          position[k] += 1 + stretch * static_cast<float>(steps[lines.at(line, i)]);
          positions[first][k * room_ + i] = position[k];
        }
      }
    }
    positions.col(lines.length) = std::numeric_limits<double>::infinity();
    return positions;
  }

  // A merge without branches: each turn moves on either the pixel or the end of its box.
  void find_ends(const cv::Mat1f& positions, int first, float radius) {
    const float* position = positions[first];
    ushort* ends = ends_[first];
    const std::ptrdiff_t room = room_;
    std::array<std::ptrdiff_t, abreast> pixel{};
    for (std::ptrdiff_t turn = 0; turn < 2 * (room - 1); ++turn) {
      for (int k = 0; k < abreast; ++k) {
        const std::ptrdiff_t end = turn - pixel[k];
        ends[k * room + pixel[k]] = static_cast<ushort>(end);
        pixel[k] += position[k * room + end] > position[k * room + pixel[k]] + radius ? 1 : 0;
      }
    }
  }

  // Reach is mutual: a box starts after the last pixel whose own box ends before it.
  void find_starts(int line) {
    ushort* starts = starts_[line];
    const ushort* ends = ends_[line];
    const int length = room_ - 1;
    std::fill_n(starts, length, 0);
    for (int i = 0; i < length; ++i) starts[ends[i]] = static_cast<ushort>(i + 1);
    ushort start = 0;
    for (int i = 0; i < length; ++i) starts[i] = start = std::max(start, starts[i]);
  }

  int room_;
  cv::Mat1w starts_;
  cv::Mat1w ends_;
};

void average_boxes(cv::Vec4s* pixels, const Boxes& boxes, const Lines lines) {
  // The longest line of the largest samples sums to less than 2^31.
  cv::Mat4i sums(lines.count, lines.length + 1);
  sums.col(0) = 0;
  for (int i = 0; i < lines.length; ++i) {
    prefetch_ahead(pixels, lines, i);
    for (int line = 0; line < lines.count; ++line) {
      cv::Vec4i* sum = sums[line] + i;
      cv::v_store(sum[1].val, cv::v_load(sum[0].val) + load(pixels[lines.at(line, i)]));
    }
  }
  for (int i = 0; i < lines.length; ++i) {
    prefetch_ahead(pixels, lines, i);
    for (int line = 0; line < lines.count; ++line) {
      const int start = boxes.starts(line)[i];
      const int end = boxes.ends(line)[i];
      const cv::v_int32x4 sum = cv::v_load(sums(line, end).val) - cv::v_load(sums(line, start).val);
      store(pixels[lines.at(line, i)],
            cv::v_cvt_f32(sum) / cv::v_setall_f32(static_cast<float>(end - start)));
    }
  }
}

QUORLE_VECTORISED void refine_row(const uchar* __restrict colour, int width,
                                  short* __restrict fine) {
  for (int x = 0; x < width; ++x) {
    for (int c = 0; c < 3; ++c)
      fine[4 * x + c] = static_cast<short>(colour[3 * x + c] * fine_per_level);
    fine[4 * x + 3] = 0;
  }
}

QUORLE_VECTORISED void round_row(const short* __restrict fine, int width,
                                 uchar* __restrict colour) {
  for (int x = 0; x < width; ++x) {
    for (int c = 0; c < 3; ++c) {
      colour[3 * x + c] =
          static_cast<uchar>((fine[4 * x + c] + fine_per_level / 2) / fine_per_level);
    }
  }
}

}  // namespace

FinePixels fine_from_colour(const cv::Mat3b& colour) {
  FinePixels fine(colour.size());
  for_each_row(colour.rows,
               [&](int y) { refine_row(colour.ptr(y), colour.cols, fine.ptr<short>(y)); });
  return fine;
}

cv::Mat3b colour_from_fine(const FinePixels& pixels) {
  cv::Mat3b colour(pixels.size());
  for_each_row(pixels.rows,
               [&](int y) { round_row(pixels.ptr<short>(y), pixels.cols, colour.ptr(y)); });
  return colour;
}

DomainTransform::DomainTransform(const FinePixels& guide, double sigma_s, double sigma_r)
    : steps_along_(guide.size()),
      steps_down_(guide.size()),
      sigma_s_(sigma_s),
      stretch_(sigma_s / sigma_r / (255 * steps_per_level)) {
  for_each_row(guide.rows, [&](int y) {
    steps_along_(y, 0) = 0;
    if (guide.cols > 1) measure_steps(guide[y], guide[y] + 1, guide.cols - 1, steps_along_[y] + 1);
    measure_steps(guide[std::max(y - 1, 0)], guide[y], guide.cols, steps_down_[y]);
  });
}

// The passes' variances add up to that of sigma_s.
double DomainTransform::sigma_of_pass(int pass) const {
  return sigma_s_ * std::numbers::sqrt3 * (1 << (passes - 1 - pass)) /
         std::sqrt((1 << 2 * passes) - 1);
}

void DomainTransform::filter_recursively(FinePixels& pixels) const {
  // Anything weaker is as good as none, and would lead to slow subnormal numbers.
  constexpr double weakest_exponent = -20;
  std::vector<float> feedback(largest_step + 1);
  for (int pass = 0; pass < passes; ++pass) {
    const double decay = -std::numbers::sqrt2 / sigma_of_pass(pass);
    for (int step = 0; step <= largest_step; ++step) {
      const double exponent = decay * (1 + stretch_ * step);
      feedback[step] = exponent < weakest_exponent ? 0 : static_cast<float>(std::exp(exponent));
    }
    for_each_rows(pixels.size(), [&](const Lines& lines) {
      recurse(pixels[0], steps_along_[0], feedback.data(), lines);
    });
    for_each_columns(pixels.size(), [&](const Lines& lines) {
      recurse(pixels[0], steps_down_[0], feedback.data(), lines);
    });
  }
}

void DomainTransform::filter_by_boxes(FinePixels& pixels) const {
  for (int pass = 0; pass < passes; ++pass) {
    const double radius = std::numbers::sqrt3 * sigma_of_pass(pass);
    for_each_rows(pixels.size(), [&](const Lines& lines) {
      average_boxes(pixels[0], Boxes(steps_along_[0], lines, stretch_, radius), lines);
    });
    for_each_columns(pixels.size(), [&](const Lines& lines) {
      average_boxes(pixels[0], Boxes(steps_down_[0], lines, stretch_, radius), lines);
    });
  }
}

cv::Mat1w DomainTransform::box_extents() const {
  const double radius = std::numbers::sqrt3 * sigma_of_pass(0);
  cv::Mat1w extents = cv::Mat1w::zeros(steps_along_.size());
  const auto add = [&](const cv::Mat1w& steps, const Lines lines) {
    const Boxes boxes(steps[0], lines, stretch_, radius);
    ushort* out = extents[0];
    for (int i = 0; i < lines.length; ++i) {
      for (int line = 0; line < lines.count; ++line) {
        out[lines.at(line, i)] += boxes.ends(line)[i] - boxes.starts(line)[i];
      }
    }
  };
  for_each_rows(extents.size(), [&](const Lines& lines) { add(steps_along_, lines); });
  for_each_columns(extents.size(), [&](const Lines& lines) { add(steps_down_, lines); });
  return extents;
}

}  // namespace quorle::host
