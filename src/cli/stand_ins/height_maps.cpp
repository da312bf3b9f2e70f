// Surfaces that a photo is bent by: light is high, dark is low and middle grey is level.
#include <cmath>

#include "cli/stand_ins/painters.h"
#include "cli/stand_ins/shading.h"

namespace quorle::cli {
namespace {

// One rib of reeded glass, to be repeated. It grows with the photo.
cv::Mat reeded_glass(const Commission& commission) {
  const cv::Size photo = commission.photo().size();
  const int rib = std::max(8, std::max(photo.width, photo.height) / 44);
  return shaded({rib, 256}, [&](float x, float) {
    const float across = 2 * (x + 0.5F) / static_cast<float>(rib) - 1;
    return 128 + 127 * across * (0.6F + 0.4F * across * across);
  });
}

// Cloth that hangs in slanting folds.
cv::Mat draped_cloth(const Commission&) {
  return shaded({640, 480}, [](float x, float y) {
    const float across = 0.85F * x + 0.5F * y;
    const float along = 0.85F * y - 0.5F * x;
    const float phase = across / 15 + 9 * host::smooth_noise(across / 130, along / 300, 21);
    const float depth = 0.45F + 0.55F * host::smooth_noise(across / 90, along / 220, 22);
    return 132 + 88 * depth * std::sin(phase + 0.6F * std::sin(phase));
  });
}

constexpr Painter painters[] = {
    {"reeded_glass", reeded_glass},
    {"draped_cloth", draped_cloth},
};

}  // namespace

Painters height_map_painters() { return painters; }

}  // namespace quorle::cli
