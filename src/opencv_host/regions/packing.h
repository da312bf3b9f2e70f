// Packing shapes of any outline side by side, the largest first.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "opencv_host/drawing/marks.h"

namespace quorle::host {

// Sizes are a shape's longer side, in the pixels of the area.
struct Packing {
  float smallest;
  float largest;
  float density;        // how many places are tried along one shape's length
  float padding = 0;    // kept clear between two shapes
  float footprint = 1;  // the share of its size that a shape keeps to itself
};

struct Pose {
  int shape = 0;
  float angle = 0;
};

struct Packed {
  int shape;
  Placement placement;
};

// What should go at a place, if a shape of that size suits it at all. Many threads ask at once.
using Suitor = std::function<std::optional<Pose>(cv::Point2f centre, float size)>;

// Shapes may reach over the area's edge. An angle is rounded to a 24th of a turn.
std::vector<Packed> pack(cv::Size area, std::span<const Sprite> shapes, Packing packing,
                         const Suitor& suitor);

}  // namespace quorle::host
