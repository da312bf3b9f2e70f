#pragma once

#include <vector>

#include "host/segment_shapes.h"
#include "opencv_host/regions/study.h"

namespace quorle::host {

// A photo's segments as shapes at its full size: where the renderers of host/segment_shapes.h start.
struct TracedSegments {
  TracedSegments(const Call& call, Image source, const Tracing& tracing, Curve curve);

  const RegionMeans& means_of(const Ring& ring) const { return means[ring.region]; }

  // Calls `plan(ring, marks)` for every ring and draws the marks, the largest ring's first.
  template <typename Plan>
  void draw_rings(cv::Mat& canvas, const Plan& plan) const {
    draw_in_order(canvas, outlines.rings.size(), [&](std::size_t index, Marks& marks) { plan(outlines.rings[index], marks); });
  }

  Study study;
  std::vector<RegionMeans> means;  // measured on the study
  Outlines outlines;
};

}  // namespace quorle::host
