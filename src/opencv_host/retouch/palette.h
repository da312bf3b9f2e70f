// The colours about a hole, which a large filling keeps to, each part of it to those of the rim
// nearest it: removing a head from before a flag, no piece of the flag is to turn up under the
// hair.
#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>

#include "opencv_host/retouch/patch_field.h"

namespace quorle::host::completion {

class Palette {
 public:
  // From the finest scale: the rim is then as narrow as a patch of the photo. The hole is cut into
  // squares at least `least_side` pixels wide, and each keeps the colours of the rim in the squares
  // that come within a square's width of its nearest rim pixel. Each pixel of a source's patch
  // whose colour lies more than `tolerance` levels from all of those costs a target in the square
  // the square of the rest, times `weight`, on top of its distance.
  Palette(const Scale& finest, int least_side, float tolerance, float weight);

  // That cost for a target at `target` of a scale `shrink` times smaller than the finest, of the
  // source at `source` in that scale's `picture`.
  float cost(cv::Point target, int shrink, const cv::Mat4b& picture, cv::Point source) const;

 private:
  int side_;
  cv::Size squares_;
  // Where each square's costs, by box of colours, begin in `costs_`; below 0 where it holds no
  // target. All are empty when the rim holds no known pixel.
  std::vector<int> first_cost_;
  std::vector<float> costs_;
};

}  // namespace quorle::host::completion
