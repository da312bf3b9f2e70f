// Plain shapes, white on black, that fill a square: the cut-outs of "sprite_circle" and its kin.
#include <cmath>
#include <numbers>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "cli/stand_ins/painters.h"

namespace quorle::cli {
namespace {

using Outline = std::vector<cv::Point2f>;

constexpr int curve_points = 360;

// `count` points of `point_at(index, angle)`, once around.
template <typename PointAt>
Outline around(int count, const PointAt& point_at) {
  Outline outline;
  for (int index = 0; index < count; ++index)
    outline.emplace_back(point_at(index, 2 * std::numbers::pi * index / count));
  return outline;
}

// A corner points up. Every other one is drawn in to `inner` of the radius.
Outline polygon(int corners, double inner = 1) {
  return around(corners, [&](int index, double angle) {
    return cv::Point2d(std::sin(angle), -std::cos(angle)) * (index % 2 == 0 ? 1 : inner);
  });
}

Outline heart() {
  return around(curve_points, [](int, double t) {
    return cv::Point2d(16 * std::pow(std::sin(t), 3), 5 * std::cos(2 * t) + 2 * std::cos(3 * t) +
                                                          std::cos(4 * t) - 13 * std::cos(t));
  });
}

Outline outline_for(std::string_view asset) {
  if (asset.ends_with("heart")) return heart();
  if (asset.ends_with("triangle")) return polygon(3);
  if (asset.ends_with("star")) return polygon(10, 0.5);
  if (asset.ends_with("square")) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  return polygon(asset.ends_with("rombo") ? 4 : curve_points);
}

cv::Mat mask_of(const Outline& outline) {
  constexpr int side = 1024;
  constexpr int fraction_bits = 4;
  const auto [left, right] = std::ranges::minmax(outline, {}, &cv::Point2f::x);
  const auto [top, bottom] = std::ranges::minmax(outline, {}, &cv::Point2f::y);
  const cv::Point2f centre((left.x + right.x) / 2, (top.y + bottom.y) / 2);
  const float scale = (side - 1) / std::max(right.x - left.x, bottom.y - top.y);
  std::vector<cv::Point> corners;
  for (const cv::Point2f& point : outline) {
    const cv::Point2f placed = (point - centre) * scale + cv::Point2f(side - 1, side - 1) / 2;
    corners.emplace_back(placed * (1 << fraction_bits));
  }
  cv::Mat mask = cv::Mat::zeros(side, side, CV_8U);
  cv::fillPoly(mask, corners, cv::Scalar(255), cv::LINE_AA, fraction_bits);
  return mask;
}

// The shape that the asset's name ends in, or else a disc.
cv::Mat shape_mask(const Commission& commission) { return mask_of(outline_for(commission.asset)); }

cv::Mat heart_mask(const Commission&) { return mask_of(heart()); }

constexpr Painter painters[] = {{"shape_mask", shape_mask}, {"heart_mask", heart_mask}};

}  // namespace

Painters shape_mask_painters() { return painters; }

}  // namespace quorle::cli
