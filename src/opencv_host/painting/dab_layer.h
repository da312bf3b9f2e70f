// One layer of a painting that goes from coarse to fine, after Hertzmann (1998).
#pragma once

#include <functional>
#include <span>

#include "opencv_host/analysis/thumbnail.h"
#include "opencv_host/drawing/marks.h"
#include "opencv_host/painting/scatter.h"

namespace quorle::host {

// The sprite of a stroke, turned if need be so that its longer side runs along x.
Sprite lengthwise(const cv::Mat& pixels);

struct DabLayer {
  cv::Size2f dab;   // the length and width of a full stroke in pixels
  float coats;      // how many strokes would cover a point if none were left out
  float tolerance;  // the distance in colour up to which the canvas is left as it is
  float scatter;    // how much place and size vary, in widths
  float turn;       // the most that a stroke turns from its direction, in radians
  float stray;      // how far its colour strays, in levels
  std::uint32_t seed;
  float margin = 0;            // no stroke is centred this near the edge of the canvas, in pixels
  bool keeps_to_edges = true;  // whether a stroke is cut short where its colour ends
};

// A stroke as planned. Its `key` is there to choose a sprite by.
struct Dab {
  Placement placement;
  cv::Vec3f colour;
  std::uint32_t key;
};

// Plans the layer's strokes, each in the photo's colour, and draws what `add` makes of them.
// `direction` gives a unit vector.
void paint_layer(const cv::Mat& photo, cv::Mat& canvas, const DabLayer& layer,
                 const std::function<cv::Point2f(cv::Point2f)>& direction,
                 const std::function<void(const Dab&, Marks&)>& add);

}  // namespace quorle::host
