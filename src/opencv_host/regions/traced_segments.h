#pragma once

#include <vector>

#include "host/segment_shapes.h"
#include "opencv_host/regions/pigments.h"
#include "opencv_host/regions/study.h"

namespace quorle::host {

// A photo's segments as shapes at its full size: where the renderers of host/segment_shapes.h
// start.
struct TracedSegments {
  // `alike` is as for `Study::segments`.
  TracedSegments(const Call& call, Image source, const Tracing& tracing, Curve curve,
                 float alike = 0);

  const RegionMeans& means_of(const Ring& ring) const { return means[ring.region]; }

  // From 0 to 1 as the colours on its two sides differ, enough to make it worth a full line.
  float boldness_of(const Boundary& border) const {
    return ramp(
        8, 55,
        static_cast<float>(cv::norm(means[border.region].colour - means[border.neighbour].colour)));
  }

  // Calls `plan(ring, marks)` for every ring and draws the marks, the largest ring's first.
  template <typename Plan>
  void draw_rings(cv::Mat& canvas, const Plan& plan) const {
    draw_in_order(canvas, outlines.rings.size(),
                  [&](std::size_t index, Marks& marks) { plan(outlines.rings[index], marks); });
  }

  Study study;
  std::vector<RegionMeans> means;  // measured on the study
  Outlines outlines;
};

}  // namespace quorle::host
