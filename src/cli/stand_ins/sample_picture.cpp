#include "cli/stand_ins/sample_picture.h"

#include <cmath>

#include "cli/stand_ins/shading.h"

namespace quorle::cli {
namespace {

// Positions are on the 800 x 600 picture.
float inside_oval(float x, float y, cv::Point2f centre, cv::Size2f radii) {
  const float distance = std::hypot((x - centre.x) / radii.width, (y - centre.y) / radii.height);
  return smooth_step(1, -1, (distance - 1) * std::min(radii.width, radii.height));
}

float body(float x, float y) { return inside_oval(x, y, {400, 620}, {220, 220}); }
float hair(float x, float y) { return inside_oval(x, y, {400, 250}, {140, 175}); }

cv::Vec3f scene(float x, float y) {
  cv::Vec3f colour = mix(rgb(70, 130, 200), rgb(250, 220, 180), y / 400);
  colour = mix(colour, rgb(255, 255, 250), smooth_step(0.55F, 0.75F, clouds(x, 2 * y, 160, 5, 1)));
  const float ridge = 280 + 160 * clouds(x, 0, 200, 4, 9);
  colour = mix(colour, rgb(70, 120, 60) * (0.3F + 1.4F * clouds(x, y, 24, 4, 20)),
               smooth_step(-1, 1, y - ridge));
  colour = mix(colour, rgb(200, 60, 50) * (0.8F + 0.2F * std::sin(x / 7)), body(x, y));
  colour = mix(colour, rgb(70, 40, 25) * (0.4F + clouds(x * 6, y, 30, 3, 30)), hair(x, y));
  colour = mix(colour, rgb(240, 190, 160) * (1.25F - x / 1400),
               inside_oval(x, y, {400, 285}, {105, 135}));
  colour = mix(colour, rgb(30, 30, 40), inside_oval(std::abs(x - 400), y, {42, 260}, {16, 9}));
  return mix(colour, rgb(180, 70, 80), inside_oval(x, y, {400, 360}, {36, 11}));
}

template <typename Shade>
cv::Mat drawn_at(cv::Size size, const Shade& shade) {
  const float across = static_cast<float>(sample_size.width) / static_cast<float>(size.width);
  const float down = static_cast<float>(sample_size.height) / static_cast<float>(size.height);
  return shaded(size,
                [&](float x, float y) { return shade((x + 0.5F) * across, (y + 0.5F) * down); });
}

}  // namespace

cv::Mat sample_picture(cv::Size size) { return drawn_at(size, scene); }

cv::Mat sample_mask(cv::Size size) {
  return drawn_at(size, [](float x, float y) { return 255 * std::max(body(x, y), hair(x, y)); });
}

std::string sample_landmarks() { return {}; }

}  // namespace quorle::cli
