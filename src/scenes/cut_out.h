// Cutting the subject out of the photo.
#pragma once

#include <optional>

#include "scenes/scene.h"

namespace quorle::scenes {

// What a scene places: the photo and, once it has been cut out, a mask of the same size that is 255
// on the subject and 0 around it. The photo keeps its own pixels around the subject.
struct Subject {
  Image photo;
  std::optional<Image> mask = std::nullopt;

  Size size() const { return host::size_of(photo); }
};

inline constexpr double usual_margin = 5;

struct CutOut {
  // Whether the scene needs the subject mask whatever `userPhotoHasMask` says.
  bool always = false;
  // The pixels kept around the subject's box.
  double margin = usual_margin;
  // Whether the crop gets a stage of 0.10, rather than ending the one that is open.
  bool crop_stage = false;
};

// Crops the photo to its subject, if there is to be one, and moves on to a stage of 0.10 between
// the two halves below. Without a subject mask, photo and stage stay as they are.
Subject cut_out(Image photo, const Stage& stage, CutOut how = {});
inline Subject cut_out(const Scene& scene, CutOut how = {}) {
  return cut_out(scene.photo, scene.stage, how);
}

// The first half: the mask becomes the photo's alpha, and the photo is cropped to it.
Subject crop_to_subject(Image photo, double margin = usual_margin);

// The second half: the mask takes the cropped alpha, as two levels, and the photo drops it.
void refill_mask(const Subject& subject);

// Crops a photo with alpha to what is opaque, and the margin. Where `platform` is "osx", five
// columns on the right and five rows at the bottom go first.
void autocrop_wrapper(Image photo, double margin);

}  // namespace quorle::scenes
