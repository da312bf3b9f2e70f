// The faults of a video tape, and sparkles.
#include <array>
#include <cmath>

#include "cli/stand_ins/painters.h"
#include "cli/stand_ins/shading.h"

namespace quorle::cli {
namespace {

// A displacement map. Its steady part parts the colours; the rest shakes the lines and tears a few.
cv::Mat tape_jitter(const Commission&) {
  return shaded({16, 1080}, [](float, float y) {
    const float shake = host::smooth_noise(0, y / 2, 1) - 0.5F;
    const float wobble = host::smooth_noise(0, y / 45, 2) - 0.5F;
    const float tear = smooth_step(0.8F, 0.86F, host::smooth_noise(0, y / 9, 3));
    return 182 + 14 * shake + 24 * wobble - 150 * tear;
  });
}

// White specks and dropouts on black, thickest in a band near the bottom.
cv::Mat tape_snow(const Commission&) {
  return shaded({720, 480}, [](float x, float y) {
    const float band = smooth_step(22, 2, std::abs(y - 425));
    const float dashes = host::smooth_noise(x / 14, std::floor(y), 4);
    const float grain = host::smooth_noise(x / 1.5F, std::floor(y), 5);
    const float bar = 0.985F - 0.22F * band;
    return 12 + 26 * grain + 230 * smooth_step(bar, bar + 0.08F, dashes) * (0.5F + grain);
  });
}

cv::Mat tape_lines(const Commission&) {
  return shaded({64, 63}, [](float, float y) {
    return static_cast<int>(y) % 3 == 2 ? rgb(196, 194, 208) : rgb(255, 252, 255);
  });
}

// A glint with rays and a coloured halo; the digit that ends the asset's name picks its kind.
cv::Mat sparkle(const Commission& commission) {
  struct Kind {
    float radius;
    float slanting_rays;
    cv::Vec3f halo;
  };
  const std::array<Kind, 5> kinds{{{60, 0.55F, rgb(255, 214, 110)},
                                   {44, 0.3F, rgb(150, 215, 255)},
                                   {34, 0.7F, rgb(255, 160, 215)},
                                   {50, 0.2F, rgb(255, 240, 200)},
                                   {26, 0.45F, rgb(200, 175, 255)}}};
  const Kind& kind = kinds[static_cast<unsigned char>(commission.asset.back()) % kinds.size()];
  const int side = 2 * static_cast<int>(kind.radius) + 1;
  return shaded({side, side}, [&](float column, float row) {
    const float x = column / kind.radius - 1;
    const float y = row / kind.radius - 1;
    // A four-pointed star with hollow sides.
    const auto star = [](float a, float b, float size) {
      return smooth_step(1.05F, 0.7F,
                         std::sqrt(std::abs(a) / size) + std::sqrt(std::abs(b) / size));
    };
    const float rays = std::max(star(x, y, 1), star(x + y, x - y, 1.4F * kind.slanting_rays));
    const float glow = std::pow(smooth_step(0.85F, 0, std::hypot(x, y)), 2.0F);
    const cv::Vec3f colour = mix(kind.halo, rgb(255, 255, 255), rays * (0.4F + 0.6F * glow));
    return cv::Vec4f(colour[0], colour[1], colour[2], 255 * mix(0.7F * glow, 1.0F, rays));
  });
}

constexpr Painter painters[] = {
    {"tape_jitter", tape_jitter},
    {"tape_snow", tape_snow},
    {"tape_lines", tape_lines},
    {"sparkle", sparkle},
};

}  // namespace

Painters overlay_painters() { return painters; }

}  // namespace quorle::cli
