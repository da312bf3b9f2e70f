// Breaking contours into the strokes of a hand.
#pragma once

#include <vector>

#include "opencv_host/contours/contour_sheet.h"

namespace quorle::host {

struct HandStroke {
  Path path;  // a stretch of a contour, with the dark side on its left
  int pass;
  int segments;  // fewer than asked for, if the contour ends
  std::uint32_t key;
};

class Hand {
 public:
  // One of a stroke's segments is `segment_length` units long.
  Hand(const Call& call, const ContourSheet& sheet, ContourStrokes settings, float segment_length);

  // Pass by pass, and within a pass those of the longest contours first.
  const std::vector<HandStroke>& strokes() const { return strokes_; }

  // The stroke's points, moved off the contour by the noise.
  Path strayed(const HandStroke& stroke, Path points) const;

  // The share of the pen's thickness that the stroke has at that place.
  float weight_at(const HandStroke& stroke, cv::Point2f at) const;

 private:
  const ContourSheet& sheet_;
  float stray_;
  float grading_;
  float later_weight_;
  std::vector<HandStroke> strokes_;
};

}  // namespace quorle::host
