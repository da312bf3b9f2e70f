#include "opencv_host/painting/brushes.h"

#include <algorithm>
#include <cmath>

#include "opencv_host/core/bytes.h"
#include "opencv_host/core/mixing.h"
#include "opencv_host/core/noise.h"

namespace quorle::host {
namespace {

// A place in a stroke: `along` and `across` both run from -1 to 1.
struct Place {
  float along;
  float across;
  std::uint32_t variant;

  // From -1 to 1, with that many features each way.
  float noise(float lengthwise, float crosswise, std::uint32_t seed) const {
    return 2 * smooth_noise(along * lengthwise / 2, across * crosswise / 2, seed + 16 * variant) -
           1;
  }
};

struct Paint {
  float shade;  // in levels from the stroke's colour
  float cover;  // from 0 to 1
};

// A comma of thick paint from a round brush.
Paint dab(Place p) {
  const float bent = p.across - 0.3F * (p.along * p.along - 0.4F) * (p.variant % 2 == 0 ? 1 : -1);
  const float half_width = 0.74F - 0.16F * p.along + 0.07F * p.noise(4, 3, 0);
  const float radius = std::hypot(p.along / (0.9F + 0.07F * p.noise(0, 9, 1)), bent / half_width);
  return {7 * p.noise(2, 8, 2) - 9 * bent * radius, ramp(0, 0.1F, 1 - radius)};
}

// A flat hog brush: furrows, a loaded start, and bristles that run dry one by one.
Paint bristle(Place p) {
  p.across += 0.12F * p.noise(2, 0, 0);
  const float start =
      -0.93F + 0.25F * std::pow(std::abs(p.across), 3.0F) + 0.04F * p.noise(0, 9, 1);
  const float end = 0.74F + 0.26F * p.noise(0, 13, 2) - 0.3F * p.across * p.across;
  const float half_width = 0.8F - 0.06F * p.along + 0.06F * p.noise(7, 2, 3);
  return {17 * p.noise(1.5F, 9, 4) + 9 * p.noise(3, 22, 5) - 9 * p.across,
          ramp(0, 0.04F, p.along - start) * ramp(0, 0.16F, end - p.along) *
              ramp(0, 0.08F, half_width - std::abs(p.across))};
}

// A slab from a palette knife, with a ridge where the blade pushed the paint aside.
Paint knife(Place p) {
  const float top = p.across + 0.8F + 0.12F * p.along;
  const float bottom = 0.78F - 0.14F * p.along + 0.08F * p.noise(6, 0, 0) - p.across;
  const float start = p.along + 0.8F - 0.18F * p.across;
  const float end = 0.78F + 0.1F * p.across + 0.1F * p.noise(0, 7, 1) - p.along;
  const float ridge = 20 * (1 - ramp(0, 0.3F, top)) - 18 * (1 - ramp(0, 0.25F, bottom));
  return {ridge + 7 * p.noise(1.5F, 9, 2) - 5 * p.along,
          ramp(0, 0.05F, std::min({top, bottom, 2 * start, 2 * end}))};
}

// A pastel stick, which leaves the paper's hollows bare.
Paint chalk(Place p) {
  const float pressure = (1 - std::pow(std::abs(p.along), 4.0F)) * (1 - p.across * p.across);
  const float tooth = p.noise(22, 7, 0);
  return {16 * p.noise(18, 6, 1) + 6 * p.noise(2, 6, 2),
          ramp(0, 0.35F, pressure * (1 + 0.7F * tooth) - 0.3F)};
}

}  // namespace

cv::Mat brush_stroke(Brush brush, std::uint32_t variant) {
  struct Kind {
    Paint (*paint)(Place);
    int height;
  };
  constexpr int length = 128;
  constexpr Kind kinds[] = {{dab, 72}, {bristle, 44}, {knife, 64}, {chalk, 30}};
  const auto [paint, height] = kinds[static_cast<int>(brush)];
  cv::Mat4b stroke(height, length);
  for_each_row(height, [&](int y) {
    for (int x = 0; x < length; ++x) {
      const auto [shade, cover] = paint({static_cast<float>(2 * x + 1) / length - 1,
                                         static_cast<float>(2 * y + 1) / height - 1, variant});
      const std::uint8_t grey = to_byte(128 + shade);
      stroke(y, x) = {grey, grey, grey, to_byte(255 * cover)};
    }
  });
  return stroke;
}

}  // namespace quorle::host
