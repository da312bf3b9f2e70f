#include "opencv_host/retouch/seams.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/parallel.h"

namespace quorle::host::completion {
namespace {

// How many multigrid cycles run, how often each level is relaxed on the way down and up, and how
// often the coarsest is, no wider than `coarsest_side`. Where a band of smooth sky, filled from
// both sides, meets itself, four cycles take the steepest step from 17 levels a row to about 2.
constexpr int cycles = 4;
constexpr int sweeps = 3;
constexpr int coarsest_sweeps = 40;
constexpr int coarsest_side = 4;
// Where the patches are busy, the votes' small errors in their many strong steps would add up,
// once laid anew, to blotches; there the filling keeps its own steps. A seam shows where they are
// smooth: there the votes are trusted, fading out where the steps are several times this, in
// levels.
constexpr float smooth_step = 10;

// One level of the multigrid, for the three colours at once. `change` is unknown where `domain`
// is 255 and 0 elsewhere, and should make each pixel's degree times its change, less its
// neighbours' changes, `wanted`.
struct Level {
  cv::Mat1b domain;
  cv::Mat3f wanted;
  cv::Mat3f change;
};

// Levels smaller than this many pixels are worked in one thread: sharing them out would cost
// more than it saves.
constexpr int least_shared = 1 << 14;

template <typename Body>
void each_row(const Level& level, const Body& body) {
  if (level.change.total() < least_shared) {
    for (int y = 0; y < level.change.rows; ++y) body(y);
  } else {
    for_each_row(level.change.rows, body);
  }
}

// What the neighbours of x, y give: the sum of their changes, and how many there are.
struct Around {
  cv::Vec3f sum;
  int count = 0;
};

QUORLE_INLINE Around around(const cv::Mat3f& change, int x, int y) {
  Around result;
  const auto add = [&](int column, int row) {
    result.sum += change(row, column);
    ++result.count;
  };
  if (x > 0) add(x - 1, y);
  if (x < change.cols - 1) add(x + 1, y);
  if (y > 0) add(x, y - 1);
  if (y < change.rows - 1) add(x, y + 1);
  return result;
}

#if defined(__SSE2__)
// The three colours of a pixel in the first three lanes, and 0: no more is read, since the pixels
// beside it may be another row's to write.
QUORLE_INLINE __m128 lanes_of(const cv::Vec3f& pixel) {
  const __m128 low = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(pixel.val));
  return _mm_movelh_ps(low, _mm_load_ss(pixel.val + 2));
}

// The same with the next pixel's first colour in the fourth lane, for pixels of the row's own.
QUORLE_INLINE __m128 lanes_with_next(const cv::Vec3f& pixel) { return _mm_loadu_ps(pixel.val); }

// The mean of what a pixel inside wants and of its four neighbours, lane by lane as the colours
// would add up one at a time.
QUORLE_INLINE void set_to_mean(cv::Vec3f& pixel, const cv::Vec3f& wanted, const cv::Vec3f& left,
                               const cv::Vec3f& right, const cv::Vec3f& above,
                               const cv::Vec3f& below) {
  __m128 sum = _mm_add_ps(lanes_with_next(wanted), lanes_with_next(left));
  sum = _mm_add_ps(_mm_add_ps(_mm_add_ps(sum, lanes_of(right)), lanes_of(above)), lanes_of(below));
  sum = _mm_mul_ps(sum, _mm_set1_ps(0.25F));
  _mm_storel_pi(reinterpret_cast<__m64*>(pixel.val), sum);
  _mm_store_ss(pixel.val + 2, _mm_movehl_ps(sum, sum));
}
#else
QUORLE_INLINE void set_to_mean(cv::Vec3f& pixel, const cv::Vec3f& wanted, const cv::Vec3f& left,
                               const cv::Vec3f& right, const cv::Vec3f& above,
                               const cv::Vec3f& below) {
  pixel = (wanted + left + right + above + below) * 0.25F;
}
#endif

// Gauss-Seidel, the pixels of one colour of a chessboard at a time, so that no row reads a pixel
// that another is writing.
void relax(Level& level, int times) {
  const int columns = level.change.cols;
  const int rows = level.change.rows;
  for (int time = 0; time < times; ++time) {
    for (const int colour : {0, 1}) {
      each_row(level, [&](int y) {
        const uchar* inside = level.domain.ptr(y);
        const cv::Vec3f* wanted = level.wanted.ptr<cv::Vec3f>(y);
        cv::Vec3f* change = level.change.ptr<cv::Vec3f>(y);
        const cv::Vec3f* above = level.change.ptr<cv::Vec3f>(std::max(y - 1, 0));
        const cv::Vec3f* below = level.change.ptr<cv::Vec3f>(std::min(y + 1, rows - 1));
        const bool inner_row = y > 0 && y < rows - 1;
        for (int x = (y + colour) % 2; x < columns; x += 2) {
          if (inside[x] == 0) continue;
          if (inner_row && x > 0 && x < columns - 1) {
            set_to_mean(change[x], wanted[x], change[x - 1], change[x + 1], above[x], below[x]);
            continue;
          }
          const Around next = around(level.change, x, y);
          if (next.count > 0) change[x] = (wanted[x] + next.sum) / static_cast<float>(next.count);
        }
      });
    }
  }
}

// What the change at x, y still leaves wanting.
cv::Vec3f residual_at(const Level& level, int x, int y) {
  const Around next = around(level.change, x, y);
  return level.wanted(y, x) - (static_cast<float>(next.count) * level.change(y, x) - next.sum);
}

// Half the size, for what the finer level still leaves wanting: a pixel is unknown where all of
// its four are, so that the coarse level never reaches past the finer one's edge, and wants half
// the sum of what they leave wanting. A coarse change is handed down to four pixels, which differ
// from their neighbours only at the block's edge; the full sum would overshoot, and the overshoot
// would grow from cycle to cycle.
// The residual is read only where all four pixels are unknown, and so found only there.
Level coarser(const Level& fine) {
  const cv::Size size((fine.change.cols + 1) / 2, (fine.change.rows + 1) / 2);
  Level coarse{cv::Mat1b::zeros(size), cv::Mat3f::zeros(size), cv::Mat3f::zeros(size)};
  each_row(coarse, [&](int y) {
    if (2 * y + 1 >= fine.change.rows) return;
    const uchar* upper = fine.domain.ptr(2 * y);
    const uchar* lower = fine.domain.ptr(2 * y + 1);
    for (int x = 0; 2 * x + 1 < fine.change.cols; ++x) {
      const int left = 2 * x;
      if (upper[left] == 0 || upper[left + 1] == 0 || lower[left] == 0 || lower[left + 1] == 0)
        continue;
      cv::Vec3f wanted;
      for (int row = 2 * y; row < 2 * y + 2; ++row) {
        for (int column = left; column < left + 2; ++column)
          wanted += residual_at(fine, column, row);
      }
      coarse.domain(y, x) = 255;
      coarse.wanted(y, x) = wanted / 2;
    }
  });
  return coarse;
}

// One multigrid cycle: relaxing, which smooths what is left wanting, the coarser level for the
// rest, handed down, and relaxing again.
void cycle(Level& level) {
  if (std::min(level.change.cols, level.change.rows) <= coarsest_side) {
    relax(level, coarsest_sweeps);
    return;
  }
  relax(level, sweeps);
  Level coarse = coarser(level);
  cycle(coarse);
  // Handed down bilinearly: each fine pixel lies a quarter of a coarse one from its nearest.
  const cv::Size coarse_size = coarse.change.size();
  each_row(level, [&](int y) {
    const int near_row = y / 2;
    const int far_row =
        std::clamp(y % 2 == 0 ? near_row - 1 : near_row + 1, 0, coarse_size.height - 1);
    for (int x = 0; x < level.change.cols; ++x) {
      if (level.domain(y, x) == 0) continue;
      const int near_column = x / 2;
      const int far_column =
          std::clamp(x % 2 == 0 ? near_column - 1 : near_column + 1, 0, coarse_size.width - 1);
      const auto at = [&](int row, int column) {
        return coarse.domain(row, column) != 0 ? coarse.change(row, column) : cv::Vec3f();
      };
      level.change(y, x) += 0.5625F * at(near_row, near_column) +
                            0.1875F * (at(near_row, far_column) + at(far_row, near_column)) +
                            0.0625F * at(far_row, far_column);
    }
  });
  relax(level, sweeps);
}

// How busy the patches make the filling about each pixel, from their voted steps: a weight from 1
// where it is smooth to 0 where its steps are many times `smooth_step` levels. A seam, which no
// patch shows, does not count.
cv::Mat1f smoothness_of(const Gradients& gradients) {
  cv::Mat1f energy(gradients.across.size());
  for_each_row(energy.rows, [&](int y) {
    for (int x = 0; x < energy.cols; ++x) {
      const cv::Vec3f& across = gradients.across(y, x);
      const cv::Vec3f& down = gradients.down(y, x);
      energy(y, x) = (across.dot(across) + down.dot(down)) / 3;
    }
  });
  cv::blur(energy, energy, {patch_side, patch_side});
  cv::Mat1f smoothness;
  cv::exp(energy * (-1 / (smooth_step * smooth_step)), smoothness);
  return smoothness;
}

}  // namespace

void mend_seams(cv::Mat4b& picture, const cv::Mat1b& hole, Gradients gradients,
                float most_mismatch) {
  const cv::Size size = picture.size();
  cv::Mat1f smoothness = smoothness_of(gradients);
  Level level{hole.clone(), cv::Mat3f::zeros(size), cv::Mat3f::zeros(size)};
  for_each_row(size.height, [&](int y) {
    for (int x = 0; x < size.width; ++x) {
      if (hole(y, x) == 0) continue;
      const cv::Vec4b& here = picture(y, x);
      // How far the step to a neighbour misses the voted one, and how much that counts.
      const auto miss = [&](int column, int row, const cv::Vec3f& voted) {
        const cv::Vec4b& there = picture(row, column);
        const float trust = smoothness(y, x) * smoothness(row, column);
        const bool rim = hole(row, column) == 0;
        cv::Vec3f missed;
        for (int channel = 0; channel < 3; ++channel) {
          const float step = static_cast<float>(there[channel] - here[channel]) - voted[channel];
          missed[channel] = rim && std::abs(step) > most_mismatch ? 0 : step * trust;
        }
        return missed;
      };
      cv::Vec3f wanted;
      if (x < size.width - 1) wanted += miss(x + 1, y, gradients.across(y, x));
      if (x > 0) wanted += miss(x - 1, y, -gradients.across(y, x - 1));
      if (y < size.height - 1) wanted += miss(x, y + 1, gradients.down(y, x));
      if (y > 0) wanted += miss(x, y - 1, -gradients.down(y - 1, x));
      level.wanted(y, x) = wanted;
    }
  });
  // What the solving needs is all in the level now.
  gradients = {};
  smoothness.release();
  for (int time = 0; time < cycles; ++time) cycle(level);
  for_each_row(size.height, [&](int y) {
    for (int x = 0; x < size.width; ++x) {
      if (hole(y, x) == 0) continue;
      cv::Vec4b& value = picture(y, x);
      for (int channel = 0; channel < 3; ++channel) {
        value[channel] = cv::saturate_cast<uchar>(static_cast<float>(value[channel]) +
                                                  level.change(y, x)[channel]);
      }
    }
  });
}

}  // namespace quorle::host::completion
