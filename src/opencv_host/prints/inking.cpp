/*
 * Turns a row of coverage into three-channel bytes, sliding each pixel from the paper's colour at
 * 0 to the ink's at 1.
 */
#include "opencv_host/prints/inking.h"

namespace quorle::host {
namespace {

QUORLE_VECTORISED void mix_row(cv::Vec3f paper, cv::Vec3f to_ink, const float* cover, int width,
                               uchar* __restrict out) {
  for (int x = 0; x < width; ++x) {
    for (int c = 0; c < 3; ++c) out[3 * x + c] = to_byte(paper[c] + to_ink[c] * cover[x]);
  }
}

cv::Vec3f channels_of(const cv::Scalar& colour) { return cv::Vec3d(colour.val); }

}  // namespace

// `out` must have room for three bytes per entry of `cover`.
void ink_row(const Inks& inks, const std::vector<float>& cover, uchar* out) {
  mix_row(channels_of(inks.paper), channels_of(inks.ink - inks.paper), cover.data(),
          static_cast<int>(cover.size()), out);
}

}  // namespace quorle::host
