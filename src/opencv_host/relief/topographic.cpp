#include "host/relief.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/prints/inking.h"
#include "opencv_host/relief/slopes.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// The height's distance from the nearest level, over the slope, is the pixel's distance from that
// level's line: so every line has one width, however gentle the ground.
QUORLE_VECTORISED void trace_row(const float* heights, const Slopes& slopes, float lines_per_level,
                                 float pen, float* __restrict out) {
  const float* across = slopes.across.data();
  const float* down = slopes.down.data();
  for (int x = 0, width = static_cast<int>(slopes.down.size()); x < width; ++x) {
    // Half a step keeps the lines off pure black and white, which are often wide and level.
    const float place = heights[x] * lines_per_level + 0.5F;
    const float lines_per_pixel =
        lines_per_level * std::sqrt(across[x] * across[x] + down[x] * down[x]);
    const float distance = (off_centre(place) + 1e-4F) / (lines_per_pixel + 1e-6F);
    const bool heavy = off_centre(place / 4) < 0.125F;
    const float cover = within_unit((heavy ? 0.85F : 0.5F) * pen + 0.5F - distance);
    // On a cliff the lines would run together into black.
    const float crowding = 1 + 1.5F * pen * lines_per_pixel;
    out[x] = 255 * (1 - cover * (heavy ? 0.9F : 0.7F) / crowding);
  }
}

}  // namespace

void topographic(Image source, Image destination, double edges) {
  const Call call("topographic");
  const cv::Mat grey = as_floats(as_grey(call.read(source)));
  const double scale = std::max(grey.cols, grey.rows) / 1000.0;
  const cv::Mat1f heights = gaussian(grey, std::max(1.5, 4.5 * scale));
  const auto lines_per_level = static_cast<float>(call.clamped("the edges", edges, 0, 255) / 255);
  const auto pen = static_cast<float>(std::max(0.9, 0.8 * scale));
  cv::Mat1f lines(heights.size());
  for_each_strip(heights.rows, [&](cv::Range rows) {
    Slopes slopes(heights.cols);
    for (int y = rows.start; y < rows.end; ++y) {
      slopes.find(heights, y);
      trace_row(heights[y], slopes, lines_per_level, pen, lines[y]);
    }
  });
  call.write(destination, lines);
}

}  // namespace quorle::host
