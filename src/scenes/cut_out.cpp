/*
 * Cuts the subject out in two halves, with the photo's alpha channel carrying the mask through the
 * crop.
 */
#include "scenes/cut_out.h"

#include <algorithm>

namespace quorle::scenes {

Subject cut_out(Image photo, const Stage& stage, CutOut how) {
  if (!how.always && !has_subject_mask()) return {photo};
  if (how.crop_stage) stage.next(0.10);
  const Subject subject = crop_to_subject(photo, how.margin);
  stage.next(0.10);
  refill_mask(subject);
  return subject;
}

Subject crop_to_subject(Image photo, double margin) {
  const Image mask = load_subject_mask(photo);
  host::convert_rgb_to_rgba(photo, photo);
  host::setTo_channel(photo, mask, host::alpha_channel, 0);
  autocrop_wrapper(photo, margin);
  return {photo, mask};
}

void refill_mask(const Subject& subject) {
  const Image mask = subject.mask.value();
  // The crop changed the photo's size, so the mask is brought to the same size before it receives
  // the alpha.
  host::trim(mask, mask, rect_of(subject.size()));
  host::setTo_channel(mask, subject.photo, 0, host::alpha_channel);
  host::threshold(mask, mask, host::Threshold::binary, 1);
  // This must come last, since the alpha is read from the photo above.
  host::convert_rgba_to_rgb(subject.photo, subject.photo);
}

void autocrop_wrapper(Image photo, double margin) {
  if (is("platform", "osx")) {
    // At least one pixel is left: 400 becomes 395, but 4 becomes 1.
    const auto shortened = [](double length) { return std::max(length - 5, 1.0); };
    host::trim(photo, photo, {0, 0, shortened(host::get_w(photo)), shortened(host::get_h(photo))});
  }
  host::autocrop(photo, photo, margin);
}

}  // namespace quorle::scenes
