// Spreading pixel work over cores and vector lanes without changing its result.
#pragma once

#include <algorithm>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/utility.hpp>

// Compiles a function once per vector width and picks the widest that the processor has, at load
// time. What it calls gets the width only when inlined: mark that QUORLE_INLINE.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__)
#define QUORLE_VECTORISED [[gnu::target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")]]
#else
#define QUORLE_VECTORISED
#endif
#define QUORLE_INLINE [[gnu::always_inline]] inline

// The same for work whose results must not depend on the processor: wider instructions, but no
// fused multiply-add, which rounds once where a multiply and an add round twice.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__)
#define QUORLE_WIDER [[gnu::target_clones("avx2", "default")]]
#else
#define QUORLE_WIDER
#endif

namespace quorle::host {

inline constexpr int default_strip_rows = 16;

// Calls `body(index)` for 0 to `count` - 1, on all cores.
template <typename Body>
void for_each_index(int count, const Body& body) {
  if (count == 1) return static_cast<void>(body(0));
  cv::parallel_for_(cv::Range(0, std::max(count, 0)), [&](const cv::Range& range) {
    for (int index = range.start; index < range.end; ++index) body(index);
  });
}

// Calls `body(cv::Range rows)` for strips of rows. The cuts do not depend on the thread count, so
// neither does anything that a strip computes.
template <typename Body>
void for_each_strip(int rows, const Body& body, int strip_rows = default_strip_rows) {
  for_each_index((rows + strip_rows - 1) / strip_rows, [&](int strip) {
    body(cv::Range(strip * strip_rows, std::min(rows, (strip + 1) * strip_rows)));
  });
}

// Calls `body(y)` for every row.
template <typename Body>
void for_each_row(int rows, const Body& body) {
  for_each_strip(rows, [&](cv::Range strip) {
    for (int y = strip.start; y < strip.end; ++y) body(y);
  });
}

// A new matrix of `type` that `body(in, out)` fills strip by strip: the way to run one of OpenCV's
// per-pixel functions, most of which use a single core, on all of them.
template <typename Body>
cv::Mat map_strips(const cv::Mat& source, int type, const Body& body) {
  cv::Mat result(source.size(), type);
  for_each_strip(source.rows, [&](cv::Range rows) {
    cv::Mat out = result.rowRange(rows);
    body(source.rowRange(rows), out);
  });
  return result;
}

}  // namespace quorle::host
