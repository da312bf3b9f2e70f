// The colours about a hole, which a large filling keeps to: removing a head from before a flag, no
// piece of the flag is to turn up where the head was.
#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>

#include "opencv_host/retouch/patch_field.h"

namespace quorle::host::completion {

// The mean colours of the patches just about the hole of a scale, and what a source costs for
// straying from all of them.
class Palette {
 public:
  // From the finest scale: the rim is then as narrow as a patch of the photo. A source whose
  // patch's mean colour lies more than `tolerance` levels from all of these costs the square of
  // the rest times `weight` and the patch's pixels, on top of its distance.
  Palette(const Scale& finest, float tolerance, float weight);

  // That cost for each usable source of `scale`, and 0 elsewhere.
  cv::Mat1f strangeness(const Scale& scale) const;

 private:
  std::vector<float> costs_;  // by box of colours; empty when the rim holds no whole patch
};

}  // namespace quorle::host::completion
