#include <algorithm>
#include <utility>
#include <vector>

#include "host/sharpen.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/planes.h"
#include "opencv_host/sharpen/laplacian.h"
#include "opencv_host/smooth/convolve.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

struct Step {
  float rate;
  float regularisation;
  float bound;
};

// The pace is 0.5 at the usual dt of 20 and never reaches 2, where the iteration would diverge.
// Taking the Laplacian's centre at the new time keeps it stable at any regularisation.
Step step_for(double dt, double regularisation) {
  const double pace = 1.5 * dt / (dt + 40);
  return {.rate = static_cast<float>(pace / (1 + 4 * pace * regularisation)),
          .regularisation = static_cast<float>(regularisation),
          .bound = static_cast<float>(dt)};
}

// One row of the next estimate, from three rows of the last one and the row of its blur.
QUORLE_VECTORISED void advance_row(const float* above, const float* row, const float* below,
                                   int step, int count, const float* observed, const float* blurred,
                                   Step settings, float* next) {
  for_each_laplacian<float>(
      above, row, below, step, count, [=](int x, float sample, float laplacian) {
        const float change =
            settings.rate * (observed[x] - blurred[x] + settings.regularisation * laplacian);
        next[x] = sample + std::min(std::max(change, -settings.bound), settings.bound);
      });
}

void advance_row(const cv::Mat& estimate, int y, const float* observed, const float* blurred,
                 Step step, float* next) {
  const int count = estimate.cols * estimate.channels();
  advance_row(estimate.ptr<float>(std::max(y - 1, 0)), estimate.ptr<float>(y),
              estimate.ptr<float>(std::min(y + 1, estimate.rows - 1)), estimate.channels(), count,
              observed, blurred, step, next);
}

// A wide blur takes a coarse grid, whose cells span the whole picture.
cv::Mat deconvolved(const cv::Mat& plane, double sigma, int iterations, Step step) {
  const cv::Mat observed = as_floats(plane);
  cv::Mat estimate = copy_of(observed);
  cv::Mat next(plane.size(), CV_32F);
  for (int iteration = 0; iteration < iterations; ++iteration) {
    if (GaussianRows::convolves_directly(sigma)) {
      // Each row of the blur is used where it is made, so that no blurred copy of the plane goes
      // through memory.
      for_each_strip(plane.rows, [&](cv::Range rows) {
        GaussianRows blurred(estimate, sigma);
        for (int y = rows.start; y < rows.end; ++y)
          advance_row(estimate, y, observed.ptr<float>(y), blurred.row(y), step,
                      next.ptr<float>(y));
      });
    } else {
      const cv::Mat blurred = gaussian(estimate, sigma);
      for_each_row(plane.rows, [&](int y) {
        advance_row(estimate, y, observed.ptr<float>(y), blurred.ptr<float>(y), step,
                    next.ptr<float>(y));
      });
    }
    std::swap(estimate, next);
  }
  return with_depth(estimate, plane.depth());
}

// A narrow blur reaches only a few rows, so several iterations are taken in one pass over the
// picture: a strip of rows goes through all of them while it is in the cache, starting from a
// wider strip of the last estimate that shrinks by the blur's reach at each iteration. The sums
// are those of one iteration at a time over the whole picture, so the result is the same.
class IterationPass {
 public:
  // These many iterations at a time; more would add more to redo at the edges of the strips.
  static constexpr int iterations = 5;
  // About this many rows to a strip; fewer add more to redo.
  static constexpr int strip_rows = 64;

  IterationPass(const cv::Mat& observed, const HalfKernel& kernel, Step step)
      : observed_(observed), kernel_(kernel), step_(step), reach_(std::max(radius_of(kernel), 1)) {}

  // Takes `levels` iterations from `estimate` to `next`, on the rows of `strip`.
  void run(const cv::Mat& estimate, cv::Mat& next, int levels, cv::Range strip) const {
    Strip work(*this, estimate, next, levels, strip);
    for (int y = strip.start; y < strip.end; ++y) work.ensure(levels, y);
  }

 private:
  // The rows of each iteration that the next one still reads, kept in rings.
  class Strip {
   public:
    Strip(const IterationPass& pass, const cv::Mat& estimate, cv::Mat& next, int levels,
          cv::Range strip)
        : pass_(pass),
          estimate_(estimate),
          next_(next),
          samples_(estimate.cols * estimate.channels()),
          ring_rows_(2 * pass.reach_ + 2),
          rings_(levels),
          done_(levels + 1),
          ends_(levels + 1),
          centre_(2 * radius_of(pass.kernel_) + 1),
          margin_(radius_of(pass.kernel_)),
          down_((estimate.cols + 2 * margin_) * estimate.channels()),
          blurred_(samples_) {
      const int rows = estimate.rows;
      for (int level = 0; level <= levels; ++level) {
        const int widening = pass.reach_ * (levels - level);
        done_[level] = std::max(strip.start - widening, 0) - 1;
        ends_[level] = std::min(strip.end + widening, rows);
      }
      for (int level = 1; level < levels; ++level) rings_[level].create(ring_rows_, samples_);
    }

    // Makes the rows of `level` up to `y`, and those of the levels below that they need.
    void ensure(int level, int y) {
      if (level == 0) return;
      while (done_[level] < y) {
        const int row = done_[level] + 1;
        ensure(level - 1, std::min(row + pass_.reach_, ends_[level - 1] - 1));
        make(level, row);
        done_[level] = row;
      }
    }

   private:
    const float* row_of(int level, int y) const {
      if (level == 0) return estimate_.ptr<float>(y);
      return rings_[level].ptr<float>(y % ring_rows_);
    }

    void make(int level, int y) {
      const int rows = estimate_.rows;
      const int channels = estimate_.channels();
      const int radius = radius_of(pass_.kernel_);
      for (int tap = -radius; tap <= radius; ++tap) {
        centre_[tap + radius] = row_of(level - 1, mirrored(y + tap, rows));
      }
      float* row = down_.data() + margin_ * channels;
      convolve_down(centre_.data() + radius, samples_, pass_.kernel_, row);
      mirror_margins(row, estimate_.cols, channels, margin_);
      convolve_along(row, estimate_.cols, channels, pass_.kernel_, blurred_.data());
      const bool last = level == static_cast<int>(rings_.size());
      float* out = last ? next_.ptr<float>(y) : rings_[level].ptr<float>(y % ring_rows_);
      advance_row(row_of(level - 1, std::max(y - 1, 0)), row_of(level - 1, y),
                  row_of(level - 1, std::min(y + 1, rows - 1)), channels, samples_,
                  pass_.observed_.ptr<float>(y), blurred_.data(), pass_.step_, out);
    }

    const IterationPass& pass_;
    const cv::Mat& estimate_;
    cv::Mat& next_;
    int samples_;
    int ring_rows_;
    std::vector<cv::Mat1f> rings_;
    std::vector<int> done_;
    std::vector<int> ends_;
    std::vector<const float*> centre_;
    int margin_;
    std::vector<float> down_;
    std::vector<float> blurred_;
  };

  const cv::Mat& observed_;
  const HalfKernel& kernel_;
  Step step_;
  int reach_;
};

cv::Mat deconvolved_in_passes(const cv::Mat& plane, double sigma, int iterations, Step step) {
  const cv::Mat observed = as_floats(plane);
  const HalfKernel kernel = gaussian_kernel(sigma, 4);
  const IterationPass pass(observed, kernel, step);
  cv::Mat estimate = observed;
  cv::Mat next(plane.size(), CV_32F);
  cv::Mat spare;
  // Each strip comes out the same however the rows are cut, so they are cut to keep every core
  // busy to the end: a whole number of strips for each.
  const int cores = std::max(cv::getNumThreads(), 1);
  const int strips =
      cores *
      std::max(cvRound(static_cast<double>(plane.rows) / (cores * IterationPass::strip_rows)), 1);
  const int rows_per_strip = (plane.rows + strips - 1) / strips;
  for (int done = 0; done < iterations; done += IterationPass::iterations) {
    const int levels = std::min(IterationPass::iterations, iterations - done);
    for_each_index(strips, [&](int strip) {
      const int first = std::min(strip * rows_per_strip, plane.rows);
      pass.run(estimate, next, levels, {first, std::min(first + rows_per_strip, plane.rows)});
    });
    // The observed plane was the first estimate, and must stay as it is.
    spare = estimate.data == observed.data ? cv::Mat(plane.size(), CV_32F) : estimate;
    estimate = next;
    next = spare;
  }
  return with_depth(estimate, plane.depth());
}

// Beyond this the blur is made on a grid, and its sums differ from a direct convolution's.
constexpr double widest_direct_sigma = 4.5;

}  // namespace

void deblur(Image source, Image destination, Deblur settings) {
  const Call call("deblur");
  const cv::Mat pixels = call.read(source);
  const double sigma = call.clamped("amplitude", settings.amplitude, 0, 1000);
  const double dt = call.clamped("dt", settings.dt, 0, 1000);
  const Step step = step_for(dt, call.clamped("regularisation", settings.regularisation, 0, 1000));
  if (sigma == 0 || dt == 0 || settings.iterations <= 0) return call.write(destination, pixels);
  // One plane at a time, so that the floats take a third of the room.
  call.write(destination, map_planes(pixels, [&](const cv::Mat& plane) {
               return sigma <= widest_direct_sigma
                          ? deconvolved_in_passes(plane, sigma, settings.iterations, step)
                          : deconvolved(plane, sigma, settings.iterations, step);
             }));
}

}  // namespace quorle::host
