#include <cmath>
#include <numbers>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "host/glow.h"
#include "opencv_host/basic/morphology.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/noise.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// Light is soft, so the stars are drawn no larger than this and enlarged.
constexpr int drawing_length = 1000;
constexpr std::size_t most_stars = 400;

struct Star {
  cv::Point at;
  float strength;
};

// The peaks that are both bright and brighter than their surroundings, strongest first, the first
// at a strength of 1. A white wall has none.
std::vector<Star> find_highlights(const cv::Mat& photo) {
  const int length = std::max(photo.cols, photo.rows);
  const cv::Mat grey = as_floats(as_grey(photo));
  const cv::Mat1f fine = gaussian(grey, std::max(0.7, length / 600.0));
  cv::Mat1f shine = gaussian(grey, std::max(2.0, length / 50.0));
  for_each_row(shine.rows, [&](int y) {
    for (int x = 0; x < shine.cols; ++x) {
      const float level = fine(y, x) / 255;
      // The noise leaves a level ridge with separate peaks.
      shine(y, x) =
          (fine(y, x) - shine(y, x) - 4) * level * level * level * (1 + unit_noise(x, y, 1) / 64);
    }
  });
  const cv::Mat1f peaks = dilated(shine, Element::square, std::max(2, length / 60));
  std::vector<Star> stars;
  for (int y = 0; y < shine.rows; ++y) {
    for (int x = 0; x < shine.cols; ++x) {
      if (shine(y, x) > 0 && shine(y, x) == peaks(y, x)) stars.push_back({{x, y}, shine(y, x)});
    }
  }
  std::ranges::stable_sort(stars, std::greater{}, &Star::strength);
  stars.resize(std::min(stars.size(), most_stars));
  const float strongest = stars.empty() ? 1 : stars.front().strength;
  // Fur or foliage has hundreds of equal peaks; fading them by rank keeps a few stars distinct.
  float rank = 0;
  for (Star& star : stars) star.strength /= strongest * (1 + rank++ / 25);
  return stars;
}

// Shares a point of light among the four pixels around it.
void add_light(cv::Mat3f& sky, cv::Point2f at, const cv::Vec3f& light) {
  const cv::Point first(cvFloor(at.x), cvFloor(at.y));
  const cv::Rect whole({}, sky.size());
  for (const cv::Point step : {cv::Point(0, 0), {1, 0}, {0, 1}, {1, 1}}) {
    const cv::Point2f apart = at - cv::Point2f(first + step);
    if (whole.contains(first + step))
      sky(first + step) += light * ((1 - std::abs(apart.x)) * (1 - std::abs(apart.y)));
  }
}

void add_star(cv::Mat3f& sky, cv::Point2f centre, int lines, float reach, const cv::Vec3f& light) {
  for (int line = 0; line < lines; ++line) {
    // A single line lies level, like the flare of a wide-screen lens; a cross stands on its tips.
    const double angle = std::numbers::pi * (line + (lines % 2 == 0 ? 0.5 : 0)) / lines;
    const cv::Point2f heading = cv::Point2d(std::cos(angle), std::sin(angle));
    for (int step = -cvFloor(reach); step <= cvFloor(reach); ++step) {
      const float left = 1 - static_cast<float>(std::abs(step)) / reach;
      add_light(sky, centre + heading * step, light * (left * left));
    }
  }
}

// Adds a halo to the rays, and rolls bright light off towards white as film does.
QUORLE_VECTORISED void expose_row(const float* rays, const float* halo, float ray_gain,
                                  float halo_gain, int samples, uchar* __restrict out) {
  for (int i = 0; i < samples; ++i) {
    const float light = ray_gain * rays[i] + halo_gain * halo[i];
    out[i] = to_byte(255 * light / std::sqrt(1 + light * light));
  }
}

}  // namespace

void streakglow(Image source, Image destination, const Streaks& streaks) {
  const Call call("streakglow");
  const cv::Mat photo = as_colour(call.read(source));
  const cv::Mat3b small = reduced_to(photo, drawing_length);
  const double unit = std::max(small.cols, small.rows) / 1000.0;
  const int lines = cvRound(call.clamped("the orientations", streaks.orientations, 1, 16));
  const auto reach = static_cast<float>(unit * call.clamped("the length", streaks.length, 0, 1000));
  // Even the thinnest ray is blurred a little, or a slanting one would look beaded.
  const double sigma = 0.4 + 0.3 * unit * call.clamped("the thickness", streaks.thickness, 0, 100);
  const auto amplitude =
      static_cast<float>(call.clamped("the amplitude", streaks.amplitude, 0, 1e4));
  const auto boost = static_cast<float>(call.clamped("the boost", streaks.bright_boost, 0, 1e4));

  cv::Mat3f sky = filled(small.size(), CV_32FC3, {});
  const float faintest = 0.5F / (1 + 4 * boost);
  for (const Star& star : find_highlights(small)) {
    if (star.strength <= faintest) break;
    const float strength = (star.strength - faintest) / (1 - faintest);
    // Squared, the faint colour of a highlight shows in its rays.
    const cv::Vec3f colour = cv::Vec3f(small(star.at)) / 255;
    add_star(sky, star.at, lines, 1 + reach * std::sqrt(strength), colour.mul(colour) * strength);
  }

  // A blur spreads a ray's light; the gain gives its middle the brightness back.
  const float gain = amplitude * static_cast<float>(std::hypot(1.0, 2.5 * sigma));
  const cv::Mat rays = gaussian(sky, sigma);
  const cv::Mat halo = gaussian(sky, 3 * sigma + 5 * unit);
  cv::Mat exposed(small.size(), CV_8UC3);
  for_each_row(small.rows, [&](int y) {
    expose_row(rays.ptr<float>(y), halo.ptr<float>(y), gain, 0.7F * gain, 3 * small.cols,
               exposed.ptr(y));
  });
  call.write(destination, resized(exposed, photo.size()));
}

}  // namespace quorle::host
