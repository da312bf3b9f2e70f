#include "opencv_host/contours/hand_strokes.h"

#include <algorithm>

#include "opencv_host/core/noise.h"

namespace quorle::host {
namespace {

constexpr double most_passes = 100;

// The passes fan out from the level, alternately below and above it, in even steps that leave a
// margin to black and to white.
float level_of_pass(float level, int pass, int passes) {
  const bool below = pass % 2 == 1;
  const int step = (pass + 1) / 2;
  const int steps = below ? passes / 2 : (passes - 1) / 2;
  const float room = below ? -level : 255 - level;
  return level + room * static_cast<float>(step) / (static_cast<float>(steps) + 1.3F);
}

// In points of a contour, which lie a unit apart.
struct Rhythm {
  float segment;
  float stroke;
  float lift;
};

void break_up(PathView points, int pass, Rhythm rhythm, std::vector<HandStroke>& strokes) {
  const std::size_t last = points.size() - 1;
  for (std::size_t first = 0; first + 2 <= last;) {
    const std::uint32_t key = key_of(points[first], pass);
    const float length = rhythm.stroke * (1 + 0.3F * signed_noise(0, 1, key));
    std::size_t end = first + std::max(cvRound(length), 2);
    // A stub that would be left over joins this stroke.
    if (static_cast<float>(end) + rhythm.lift + rhythm.segment / 2 > static_cast<float>(last)) {
      end = last;
    }
    const int segments = std::max(1, cvRound(static_cast<float>(end - first) / rhythm.segment));
    strokes.push_back({Path(&points[first], &points[end] + 1), pass, segments, key});
    first = end + cvRound(rhythm.lift * (1 + 0.5F * signed_noise(0, 2, key)));
  }
}

}  // namespace

Hand::Hand(const Call& call, const ContourSheet& sheet, ContourStrokes settings,
           float segment_length)
    : sheet_(sheet) {
  const auto within = [&](std::string_view name, double value, double low, double high) {
    return static_cast<float>(call.clamped(name, value, low, high));
  };
  const float grade = within("the grade", settings.grade, 0, 1e4);
  grading_ = grade / (grade + 3);
  stray_ = within("the noise", settings.noise, 0, 400) / 4 * sheet.scale();
  const int passes = cvFloor(within("the number of passes", settings.iters, 1, most_passes));
  // Many passes must each be lighter, or they would run together.
  later_weight_ = 0.7F * std::min(std::sqrt(8 / static_cast<float>(passes)), 1.0F);
  const float shortest = within("the shortest stroke", settings.minstroke, 4, 1e6) * sheet.scale();
  const Rhythm rhythm{
      .segment = segment_length,
      .stroke = segment_length * within("the number of segments", settings.segments, 1, 200),
      .lift = std::sqrt(within("the gap", settings.gap, 0, 1e4))};

  std::vector<std::vector<HandStroke>> by_pass(passes);
  for_each_index(passes, [&](int pass) {
    for (const Path& contour :
         sheet.contours(level_of_pass(sheet.level(), pass, passes), shortest)) {
      break_up(evenly_spaced(contour, sheet.scale()), pass, rhythm, by_pass[pass]);
    }
  });
  for (std::vector<HandStroke>& strokes : by_pass) {
    std::ranges::move(strokes, std::back_inserter(strokes_));
  }
}

// The noise is smooth along the stroke, so that close points stray together.
Path Hand::strayed(const HandStroke& stroke, Path points) const {
  const float per_point = static_cast<float>(stroke.segments) / static_cast<float>(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float along = static_cast<float>(i) * per_point;
    const cv::Point2f drift(smooth_noise(along, 0, stroke.key), smooth_noise(along, 1, stroke.key));
    points[i] += (drift - cv::Point2f(0.5F, 0.5F)) * (2 * stray_);
  }
  return points;
}

float Hand::weight_at(const HandStroke& stroke, cv::Point2f at) const {
  constexpr float ordinary_slope = 7;
  const float contrast = std::min(sheet_.slope_at(at) / ordinary_slope, 1.5F);
  return (1 + grading_ * (contrast - 1)) * (stroke.pass == 0 ? 1 : later_weight_);
}

}  // namespace quorle::host
