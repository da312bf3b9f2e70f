#include <array>

#include "host/print.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/prints/inking.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

struct Screen {
  Dot dot;
  float pitch;  // a cell's mean side in pixels
  // A position's products with these count the cells along the screen's two axes.
  cv::Point2f along;
  cv::Point2f across;

  // In pixels, from a position in cells to the centre of the nearest dot, by the dot's own measure.
  QUORLE_INLINE float distance(float u, float v) const {
    const float a = off_centre(u);
    const float b = off_centre(v);
    return pitch * (dot == Dot::square ? (a > b ? a : b) : std::sqrt(a * a + b * b));
  }
};

using Radii = std::array<float, 256>;

// The radius of the dot for each grey level. It is measured and not derived, which takes care of
// dots that run into their neighbours and of the soft rim, which is much of a small dot.
Radii dot_radii(const Screen& screen, const Inks& inks) {
  constexpr int grid = 24;
  constexpr int steps = 128;
  std::vector<float> distances;
  for (float row = 0.5F; row < grid; ++row) {
    for (float column = 0.5F; column < grid; ++column)
      distances.push_back(screen.distance(column / (2 * grid), row / (2 * grid)));
  }
  const float largest = screen.distance(0.5F, 0.5F);
  const auto radius_at = [&](float step) { return (largest + 1) * step / steps - 0.5F; };
  std::array<float, steps + 1> covered{};
  for (int step = 1; step <= steps; ++step) {
    const float radius = radius_at(static_cast<float>(step));
    for (const float distance : distances) covered[step] += within_unit(radius - distance + 0.5F);
    covered[step] /= grid * grid;
  }

  Radii radii;
  for (int level = 0; level < 256; ++level) {
    const float share = inks.share_for(static_cast<float>(level));
    const auto above = std::lower_bound(covered.begin() + 1, covered.end() - 1, share);
    const float short_by = (*above - share) / std::max(*above - above[-1], 1e-6F);
    const float step = static_cast<float>(above - covered.begin()) - short_by;
    radii[level] = radius_at(share <= 0 ? 0 : share >= 1 ? steps : step);
  }
  return radii;
}

QUORLE_VECTORISED void screen_row(Screen screen, const Radii& radii, const uchar* tones, int width,
                                  float y, float* __restrict cover) {
  for (int x = 0; x < width; ++x) cover[x] = radii[tones[x]];
  for (int x = 0; x < width; ++x) {
    const float centre = static_cast<float>(x) + 0.5F;
    const float distance = screen.distance(centre * screen.along.x + y * screen.along.y - 0.5F,
                                           centre * screen.across.x + y * screen.across.y - 0.5F);
    cover[x] = within_unit(cover[x] - distance + 0.5F);
  }
}

}  // namespace

void newsprint(Image source, Image destination, const Halftone& halftone) {
  const Call call("newsprint");
  const auto side = [&](double length) {
    return static_cast<float>(std::clamp(call.positive("the cell size", length), 2.0, 1e4));
  };
  const cv::Size2f cell(side(halftone.cell.width), side(halftone.cell.height));
  const cv::Point2f heading = heading_of(call.finite("the angle", halftone.angle));
  const Screen screen{.dot = halftone.dot,
                      .pitch = std::sqrt(cell.area()),
                      .along = heading / cell.width,
                      .across = cv::Point2f(-heading.y, heading.x) / cell.height};
  const Inks inks{call.scalar(halftone.ink), call.scalar(halftone.paper)};
  const Radii radii = dot_radii(screen, inks);
  // Enough blur to keep the dots whole, and little enough for an edge to cut through one.
  const cv::Mat tones = gaussian(as_grey(call.read(source)), screen.pitch / 4);
  call.write(destination, printed(tones.size(), inks, [&](int y, float* cover) {
               screen_row(screen, radii, tones.ptr(y), tones.cols, static_cast<float>(y) + 0.5F,
                          cover);
             }));
}

}  // namespace quorle::host
