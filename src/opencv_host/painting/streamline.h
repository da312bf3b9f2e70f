// Following a flow field from a seed, both ways.
#pragma once

#include <algorithm>

#include "opencv_host/analysis/flow_field.h"
#include "opencv_host/drawing/curves.h"

namespace quorle::host {

struct Course {
  float step;  // in pixels
  int steps;   // the most each way
  // The tangent of the sharpest turn in one step.
  float bend;
  // The cosine and sine of a turn away from the field at the root, and of what each step adds.
  cv::Point2f veer{1, 0};
  cv::Point2f curl{1, 0};
};

// Replaces `path` with the line through `root`. Each half ends before the first point for which
// `goes_on(point, steps_taken)` is false.
template <typename GoesOn>
void trace_streamline(const FlowField& field, cv::Point2f root, const Course& course,
                      const GoesOn& goes_on, Path& path) {
  const auto turned = [](cv::Point2f step, cv::Point2f turn) {
    return step * turn.x + quarter_turn(step) * turn.y;
  };
  path.assign(1, root);
  for (const float way : {-1.0F, 1.0F}) {
    std::ranges::reverse(path);
    cv::Point2f veer = course.veer;
    cv::Point2f direction = turned(field.tangent_at(root), veer) * way;
    for (int taken = 0; taken < course.steps; ++taken) {
      veer = turned(veer, {course.curl.x, course.curl.y * way});
      const cv::Point2f wanted =
          turned(field.tangent_at(path.back() + direction * (course.step / 2)), veer);
      const auto aside = static_cast<float>(direction.cross(wanted));
      const float turn =
          std::clamp(direction.dot(wanted) < 0 ? -aside : aside, -course.bend, course.bend);
      direction = unit(direction + quarter_turn(direction) * turn);
      const cv::Point2f next = path.back() + direction * course.step;
      if (!goes_on(next, taken)) break;
      path.push_back(next);
    }
  }
}

}  // namespace quorle::host
