#include "drawn_pictures.h"

#include <cmath>

#include "cli/stand_ins/shading.h"

namespace quorle::bench {
namespace {

using cli::clouds;
using cli::rgb;
using cli::shaded;
using host::mix;
using host::smooth_noise;
using host::smooth_step;

// A camera's noise, which a fill has to carry on as much as the picture's own texture.
float grain(float x, float y, std::uint32_t seed) {
  return host::signed_noise(static_cast<int>(x), static_cast<int>(y), seed);
}

// Staggered bricks of uneven tones, in mortar.
cv::Mat bricks(cv::Size size) {
  constexpr float length = 64;
  constexpr float height = 28;
  constexpr float mortar = 4;
  return shaded(size, [](float x, float y) {
    const float row = std::floor(y / height);
    const float along = x + (static_cast<int>(row) % 2 == 0 ? 0 : length / 2);
    const float column = std::floor(along / length);
    const float u = along - (column * length);
    const float v = y - (row * height);
    const float surface = clouds(x, y, 6, 3, 1);
    if (u < mortar || v < mortar)
      return rgb(182, 176, 166) * (0.85F + 0.3F * surface) + cv::Vec3f::all(8 * grain(x, y, 2));
    const float tone = host::unit_noise(static_cast<int>(column), static_cast<int>(row), 3);
    const cv::Vec3f brick = mix(rgb(150, 62, 44), rgb(196, 104, 70), tone);
    // The lower and right edges of each brick are in its own shadow.
    const float shadow = smooth_step(length - 7, length, u) + smooth_step(height - 6, height, v);
    return brick * (0.8F + 0.35F * surface - 0.2F * shadow) + cv::Vec3f::all(8 * grain(x, y, 4));
  });
}

// Sharp stripes of two colours at about 30 degrees, smoothed over a pixel.
cv::Mat stripes(cv::Size size) {
  constexpr float period = 20;
  const float along = std::cos(0.52F);
  const float across = std::sin(0.52F);
  return shaded(size, [=](float x, float y) {
    const float wave = std::sin(2 * static_cast<float>(CV_PI) * (x * along + y * across) / period);
    const float light = std::clamp(0.5F + 1.5F * wave, 0.0F, 1.0F);
    return mix(rgb(120, 44, 52), rgb(236, 220, 196), light) + cv::Vec3f::all(5 * grain(x, y, 5));
  });
}

// A regular facade: rows of framed windows with crossbars, and a stone ledge under each floor.
cv::Mat facade(cv::Size size) {
  constexpr float bay = 96;
  constexpr float storey = 120;
  return shaded(size, [](float x, float y) {
    const float u = std::fmod(x, bay);
    const float v = std::fmod(y, storey);
    const cv::Vec3f stone = rgb(226, 222, 210);
    const cv::Vec3f noise = cv::Vec3f::all(6 * grain(x, y, 6));
    if (v >= 104 && v < 110) return stone * (0.95F + 0.1F * clouds(x, y, 4, 2, 7)) + noise;
    if (v >= 110 && v < 114) return rgb(120, 104, 88) + noise;
    const bool in_window = u >= 26 && u < 70 && v >= 22 && v < 92;
    if (!in_window) return rgb(200, 172, 140) * (0.88F + 0.24F * clouds(x, y, 10, 3, 8)) + noise;
    const bool frame =
        u < 30 || u >= 66 || v < 26 || v >= 88 || (u >= 46 && u < 50) || (v >= 52 && v < 56);
    if (frame) return stone + noise;
    // The glass mirrors a sky that is lighter towards the top of each pane.
    const float sky = 1 - ((v - 26) / 66);
    return mix(rgb(34, 44, 58), rgb(92, 112, 136), sky * sky) + noise;
  });
}

// Dense blades of grass, leaning either way, in patches of light and shade.
cv::Mat grass(cv::Size size) {
  return shaded(size, [](float x, float y) {
    const float upright = smooth_noise(x / 1.3F, y / 9, 9);
    const float leaning = smooth_noise((x + 0.35F * y) / 1.5F, y / 8, 10);
    const float blades = smooth_step(0.35F, 0.95F, std::max(upright, leaning));
    const float light = clouds(x, y, 48, 2, 11);
    const cv::Vec3f blade = mix(rgb(34, 70, 22), rgb(150, 196, 84), blades);
    return blade * (0.6F + 0.7F * light) + cv::Vec3f::all(4 * grain(x, y, 12));
  });
}

// A graded sky over a line of low hills, and a ploughed field below them.
cv::Mat horizon(cv::Size size) {
  const auto height = static_cast<float>(size.height);
  return shaded(size, [=](float x, float y) {
    const float line = (0.45F * height) + (14 * std::sin(x / 83)) + (7 * std::sin((x / 29) + 1));
    const cv::Vec3f noise = cv::Vec3f::all(3 * grain(x, y, 13));
    if (y < line) {
      const float down = y / line;
      const float haze = 0.04F * clouds(x, y, 60, 3, 14);
      return mix(rgb(52, 96, 168), rgb(214, 226, 236), (down * down) + haze) + noise;
    }
    const float depth = (y - line) / (height - line);
    const float furrows = smooth_noise(x / 16, (y - line) / (1 + 5 * depth), 15);
    const float clods = smooth_step(0.3F, 0.7F, clouds(x, y, 2 + 5 * depth, 3, 16));
    const cv::Vec3f soil = mix(rgb(84, 66, 44), rgb(160, 134, 98), (0.4F * furrows) + 0.6F * clods);
    // Distance fades the field towards the sky's colour.
    return mix(soil, rgb(170, 170, 160), 0.5F * (1 - depth) * (1 - depth)) + noise;
  });
}

}  // namespace

std::vector<NamedPicture> drawn_pictures(cv::Size size) {
  return {{"bricks", bricks(size)},
          {"stripes", stripes(size)},
          {"facade", facade(size)},
          {"grass", grass(size)},
          {"horizon", horizon(size)}};
}

}  // namespace quorle::bench
