// The eight pieces of a gilded walnut frame, and a watermark.
#include <cmath>

#include "cli/stand_ins/easel.h"
#include "cli/stand_ins/painters.h"

namespace quorle::cli {
namespace {

constexpr int piece_depth = 160;

// Edge pieces overlap by 28 pixels, so their pattern repeats after the rest of their length.
constexpr float pattern_length = 240;
constexpr int edge_length = 268;

// A half-round ridge between two depths, from 0 at its feet to 1 at its crest.
float ridge(float depth, float from, float to) {
  const float off = (2 * depth - from - to) / (to - from);
  return std::sqrt(std::max(1 - off * off, 0.0F));
}

// The moulding's height, `depth` pixels in from the outer edge.
float moulding_height(float depth, float along) {
  const float bead = std::hypot(depth - 118, std::remainder(along, 20.0F));
  const float twist = std::abs(std::remainder(along + depth, 24.0F));
  const float rope = ridge(depth, 10, 38) * (0.7F + 0.3F * ridge(twist, -13, 13));
  return 4 * ridge(depth, -2, 10) + 13 * rope - 15 * ridge(depth, 38, 108) +
         8 * ridge(bead, -9.5F, 9.5F) + 4 * ridge(depth, 128, 138) + 3 * ridge(depth, 153, 162);
}

cv::Vec3f moulding_colour(float depth, float along, float lit) {
  if (depth > 40 && depth < 106) {
    const float wave = std::sin(along * static_cast<float>(2 * CV_PI) / pattern_length);
    const float grain = clouds(depth + 1.5F * wave, 0.8F * wave, 4, 3, 1);
    return mix(rgb(58, 30, 16), rgb(132, 78, 40), grain) * (1 + 0.6F * lit);
  }
  if (depth > 138 && depth < 153) return rgb(236, 226, 204);
  const cv::Vec3f gold = rgb(200, 154, 64);
  return lit > 0 ? mix(gold, rgb(255, 244, 190), lit) : mix(gold, rgb(70, 42, 12), -lit);
}

// The asset's name says which piece: top, middle or bottom, then left, middle or right.
cv::Mat frame_piece(const Commission& commission) {
  const char row = commission.asset.front();
  const char column = commission.asset.back();
  const cv::Size size(column == 'm' ? edge_length : piece_depth,
                      row == 'm' ? edge_length : piece_depth);

  // The depth from the nearer outer edge, and the place along it; corners are mitred.
  const auto place_of = [&](float x, float y) {
    const float from_side = column == 'l' ? x : piece_depth - 1 - x;
    const float from_end = row == 't' ? y : piece_depth - 1 - y;
    const bool level = column == 'm' || (row != 'm' && from_end < from_side);
    return level ? std::pair(from_end, x) : std::pair(from_side, y);
  };
  const auto height_at = [&](float x, float y) {
    return std::apply(moulding_height, place_of(x, y));
  };
  return shaded(size, [&](float x, float y) {
    const auto [depth, along] = place_of(x, y);
    const float slope = height_at(x + 0.6F, y + 0.9F) - height_at(x - 0.6F, y - 0.9F);
    return moulding_colour(depth, along, slope / std::hypot(slope, 1.2F));
  });
}

// The name in round white letters, with a shadow that keeps it legible on a light picture.
cv::Mat wordmark(const Commission&) {
  const Path strokes[] = {
      disc({72, 76}, 52),
      {{82, 94}, {130, 142}},
      Path{{156, 56}} + arc({184, 100}, {28, 28}, 180, 0) + Path{{212, 56}},
      disc({272, 95}, 33),
      {{334, 56}, {334, 134}},
      arc({366, 94}, {32, 32}, 180, 285),
      {{398, 16}, {398, 134}},
      {{428, 94}, {499, 94}},
      arc({460, 95}, {33, 33}, 360, 40),
  };
  Easel easel({0, 0, 516, 160});
  for (Path path : strokes) {
    for (cv::Point2f& point : path) point += cv::Point2f(2, 3);
    easel.line(path, 18, translucent(rgb(0, 0, 0), 0.35F));
  }
  for (const Path& path : strokes) easel.line(path, 12, rgb(255, 255, 255));
  return easel.picture();
}

constexpr Painter painters[] = {
    {"frame_piece", frame_piece},
    {"wordmark", wordmark},
};

}  // namespace

Painters dressing_painters() { return painters; }

}  // namespace quorle::cli
