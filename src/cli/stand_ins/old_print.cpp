// What age does to paper: a worn border, spots and scratches, and stains.
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "cli/stand_ins/painters.h"
#include "cli/stand_ins/shading.h"

namespace quorle::cli {
namespace {

// The border lies within the outer 40 pixels, which are what a recipe slices off.
const cv::Size border_size(720, 560);

// How far a point lies inside the border picture's outline, with the corners rounded.
float depth_at(float x, float y) {
  constexpr float radius = 30;
  const float across = std::min(x, static_cast<float>(border_size.width - 1) - x);
  const float down = std::min(y, static_cast<float>(border_size.height - 1) - y);
  if (across > radius || down > radius) return std::min(across, down);
  return radius - std::hypot(radius - across, radius - down);
}

// 1 on the bare paper around the print, 0 on the print, with a frayed line between them.
float bare_paper(float x, float y) {
  const float fray = 9 * (clouds(x, y, 14, 4, 21) - 0.5F);
  return smooth_step(19, 17, depth_at(x, y) + fray);
}

// To be added: the bare paper, grubby towards its edge, on black.
cv::Mat worn_border(const Commission&) {
  return shaded(border_size, [](float x, float y) {
    const float grime = smooth_step(12, -6, depth_at(x, y)) * clouds(x, y, 18, 4, 22);
    return rgb(240, 232, 214) * bare_paper(x, y) *
           (0.94F + 0.08F * clouds(x, y, 5, 3, 23) - 0.5F * grime);
  });
}

// To multiply by: black under the bare paper, and a darkened rim of the print inside that.
cv::Mat worn_border_mask(const Commission&) {
  return shaded(border_size, [](float x, float y) {
    const float rim = smooth_step(38, 14, depth_at(x, y)) * (0.2F + 0.4F * clouds(x, y, 25, 3, 24));
    return 255 * (1 - bare_paper(x, y)) * (1 - rim);
  });
}

// To multiply by: white, with faint stains, brown specks and a few scratches.
cv::Mat age_spots(const Commission&) {
  const cv::Size size(1024, 768);
  cv::Mat sheet = shaded(size, [](float x, float y) {
    const float stain = smooth_step(0.5F, 0.85F, clouds(x, y, 170, 5, 31));
    return mix(rgb(255, 255, 255), rgb(214, 198, 172), stain) *
           (1 - 0.06F * host::smooth_noise(x / 1.3F, y / 1.3F, 32));
  });
  cv::Mat marks(size, CV_8UC3, cv::Scalar::all(255));
  cv::RNG chance(33);
  const auto anywhere = [&] {
    return cv::Point{chance.uniform(0, size.width), chance.uniform(0, size.height)};
  };
  for (int scratch = 0; scratch < 9; ++scratch) {
    const cv::Point from = anywhere();
    const cv::Point reach{chance.uniform(-14, 14), chance.uniform(60, 380)};
    cv::line(marks, from, from + reach, cv::Scalar::all(chance.uniform(205, 235)), 1, cv::LINE_AA);
  }
  for (int speck = 0; speck < 170; ++speck) {
    const cv::Point centre = anywhere();
    const int radius = speck % 14 == 0 ? 3 : speck % 2;
    const cv::Vec3f brown = mix(rgb(135, 105, 75), rgb(230, 220, 205), chance.uniform(0.0F, 1.0F));
    cv::ellipse(marks, centre, {radius + 1, radius}, chance.uniform(0, 180), 0, 360,
                cv::Scalar(brown), cv::FILLED, cv::LINE_AA);
  }
  cv::GaussianBlur(marks, marks, {3, 3}, 0.7);
  cv::multiply(sheet, marks, sheet, 1.0 / 255);
  return sheet;
}

// Mottled, yellowed paper with fibres.
cv::Mat parchment(const Commission&) {
  return shaded({768, 768}, [](float x, float y) {
    const float mottle = smooth_step(0.25F, 0.8F, clouds(x, y, 150, 6, 41));
    const float fibres =
        host::smooth_noise(x / 14, y / 1.4F, 42) + host::smooth_noise(x / 1.4F, y / 14, 43) - 1;
    return mix(rgb(250, 240, 214), rgb(208, 174, 122), mottle) * (1 + 0.07F * fibres);
  });
}

constexpr Painter painters[] = {
    {"worn_border", worn_border},
    {"worn_border_mask", worn_border_mask},
    {"age_spots", age_spots},
    {"parchment", parchment},
};

}  // namespace

Painters old_print_painters() { return painters; }

}  // namespace quorle::cli
