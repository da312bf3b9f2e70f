// Pictures that are stretched or repeated over the whole photo.
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "cli/stand_ins/painters.h"
#include "cli/stand_ins/shading.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::cli {
namespace {

const cv::Size veil_size(960, 720);

// From 0 in the middle to 1 at the middle of each side.
float off_centre(float x, float y) {
  const cv::Size2f size = veil_size;
  return std::hypot(2 * x / size.width - 1, 2 * y / size.height - 1);
}

// A curling stem of ice, with shorter ones that branch off at sixty degrees.
void grow_fern(cv::Mat& ice, cv::Point2f at, float angle, float length, int depth,
               cv::RNG& chance) {
  constexpr int fraction_bits = 4;
  constexpr float joint = 7;
  const float curl = chance.uniform(-0.035F, 0.035F);
  for (float left = length; left > 0; left -= joint) {
    const cv::Point2f next =
        at + cv::Point2f(std::cos(angle), std::sin(angle)) * std::min(joint, left);
    cv::line(ice, at * (1 << fraction_bits), next * (1 << fraction_bits), 135 + 60 * depth, 1,
             cv::LINE_AA, fraction_bits);
    for (const float side : {-1.0F, 1.0F}) {
      if (depth == 0 || left < joint) break;
      grow_fern(ice, next, angle + side * CV_PI / 3, left * chance.uniform(0.12F, 0.36F), depth - 1,
                chance);
    }
    at = next;
    angle += curl;
  }
}

// A cold window: clear blue in the middle, with ferns of ice growing in from the edges.
cv::Mat frost(const Commission&) {
  constexpr int ferns = 56;
  cv::Mat ice = cv::Mat::zeros(veil_size, CV_8U);
  cv::RNG chance(11);
  const cv::Point2f centre = cv::Point2f(veil_size.width, veil_size.height) / 2;
  for (int fern = 0; fern < ferns; ++fern) {
    const float around = 2 * CV_PI * (fern + chance.uniform(0.0, 0.8)) / ferns;
    const cv::Point2f ray(std::cos(around), std::sin(around));
    const float to_edge = 1 / std::max(std::abs(ray.x), std::abs(ray.y));
    const cv::Point2f root = centre + cv::Point2f(ray.x * centre.x, ray.y * centre.y) * to_edge;
    const float inwards = around + CV_PI + chance.uniform(-0.9, 0.9);
    grow_fern(ice, root, inwards, to_edge * to_edge * chance.uniform(50.0F, 135.0F), 2, chance);
  }
  const cv::Mat haze = host::gaussian(ice, 7);
  return shaded(veil_size, [&](float x, float y) {
    const cv::Point pixel(x, y);
    const float rime =
        smooth_step(0.55F, 1.5F, off_centre(x, y) + 0.5F * (clouds(x, y, 90, 3, 5) - 0.5F));
    const float sparkle = host::unit_noise(pixel.x, pixel.y, 9);
    const float white = rime * (0.3F + 0.25F * sparkle) +
                        (0.6F * ice.at<uchar>(pixel) + 0.4F * haze.at<uchar>(pixel)) / 255;
    return mix(rgb(128, 178, 228), rgb(246, 252, 255), std::min(white, 1.0F));
  });
}

// White around a black window, whose edges look dragged with a dry brush.
cv::Mat brushed_border(const Commission&) {
  return shaded(veil_size, [](float x, float y) {
    const auto cover = [](float across, float along, float extent, std::uint32_t seed) {
      if (across > extent / 2) ++seed;
      const float depth = std::min(across, extent - 1 - across);
      if (depth > 80) return 0.0F;
      const float bristles = clouds(along / 45, across, 3.5F, 3, seed);
      const float sweep = host::smooth_noise(along / 170, 0, seed);
      return smooth_step(2, -2, depth - 2 - 52 * bristles - 14 * sweep);
    };
    return 255 * std::max(cover(x, y, veil_size.width, 20), cover(y, x, veil_size.height, 30));
  });
}

cv::Mat lens_vignette(const Commission&) {
  return shaded(veil_size, [](float x, float y) {
    return 255 - 140 * smooth_step(0.45F, 1.5F, off_centre(x, y));
  });
}

// Around middle grey, with the uneven rows of a weak video signal.
cv::Mat sensor_noise(const Commission&) {
  return shaded(veil_size, [](float x, float y) {
    const cv::Point pixel(x, y);
    return 128 + 34 * host::signed_noise(pixel.x, pixel.y, 1) +
           7 * host::signed_noise(0, pixel.y, 2) + 24 * (host::smooth_noise(0, y / 60, 3) - 0.5F);
  });
}

cv::Mat scan_lines(const Commission&) {
  return shaded({64, 4}, [](float, float y) { return y < 2 ? 152.0F : 96.0F; });
}

constexpr Painter painters[] = {
    {"frost", frost},
    {"brushed_border", brushed_border},
    {"lens_vignette", lens_vignette},
    {"sensor_noise", sensor_noise},
    {"scan_lines", scan_lines},
};

}  // namespace

Painters veil_painters() { return painters; }

}  // namespace quorle::cli
