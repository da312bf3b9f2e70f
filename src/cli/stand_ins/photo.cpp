// Stand-ins that are the photo or fit it.
#include <cmath>

#include "cli/stand_ins/painters.h"
#include "cli/stand_ins/sample_picture.h"
#include "cli/stand_ins/shading.h"

namespace quorle::cli {
namespace {

cv::Mat photo(const Commission& commission) { return commission.photo(); }

// The subject of the user's photo is unknown, but it is usually in the middle.
cv::Mat subject_mask(const Commission& commission) {
  if (commission.sample_photo) return sample_mask();
  const cv::Size2f size = commission.photo().size();
  const float radius = 0.4F * std::min(size.width, size.height);
  return shaded(size, [&](float x, float y) {
    const float distance =
        std::hypot((x + 0.5F - size.width / 2) / 0.8F, y + 0.5F - size.height / 2);
    return 255 * smooth_step(radius + 1, radius - 1, distance);
  });
}

constexpr Painter painters[] = {
    {"photo", photo},
    {"subject_mask", subject_mask},
};

}  // namespace

Painters photo_painters() { return painters; }

}  // namespace quorle::cli
