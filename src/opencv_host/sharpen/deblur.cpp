#include <algorithm>
#include <utility>

#include "host/sharpen.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/planes.h"
#include "opencv_host/sharpen/laplacian.h"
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

QUORLE_VECTORISED void advance_row(const cv::Mat& estimate, int y, const float* observed,
                                   const float* blurred, Step step, float* next) {
  for_each_laplacian<float>(estimate, y, [=](int x, float sample, float laplacian) {
    const float change = step.rate * (observed[x] - blurred[x] + step.regularisation * laplacian);
    next[x] = sample + std::min(std::max(change, -step.bound), step.bound);
  });
}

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

}  // namespace

void deblur(Image source, Image destination, Deblur settings) {
  const Call call("deblur");
  const cv::Mat pixels = call.read(source);
  const double sigma = call.clamped("amplitude", settings.amplitude, 0, 1000);
  const double dt = call.clamped("dt", settings.dt, 0, 1000);
  const Step step = step_for(dt, call.clamped("regularisation", settings.regularisation, 0, 1000));
  if (sigma == 0 || dt == 0 || settings.iterations <= 0) return call.write(destination, pixels);
  call.write(destination, map_planes(pixels, [&](const cv::Mat& plane) {
               return deconvolved(plane, sigma, settings.iterations, step);
             }));
}

}  // namespace quorle::host
