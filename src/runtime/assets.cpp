/*
 * Loads the images a run works on, and finishes and stores its results. Storing passes an image
 * through the mask step, which restores the photo outside the subject, and then the video size
 * rule, which matters only with several frames. Both rest on one routine that scales an image to
 * cover a size and crops the excess. These steps change the output in place, whereas the photo and
 * mask are copied before they are scaled.
 */
#include "runtime/assets.h"

#include <cmath>

#include "host/blend.h"
#include "host/error.h"
#include "host/geometry.h"
#include "host/run.h"
#include "runtime/parameters.h"
#include "runtime/scopes.h"

namespace quorle {
namespace {

Image covering(Image image, Size size) {
  const Image copy = host::clone_image(image);
  resize_and_crop(copy, size);
  return copy;
}

}  // namespace

// Callers unpack the pair by position, the working copy first, so the order of the members
// matters.
LoadedAsset load_asset(std::string_view name) {
  const Image loaded = name == mask_asset ? host::load_image_bw(name) : host::load_image(name);
  return {.copy = host::clone_image(loaded), .loaded = loaded};
}

Image load_stretched(std::string_view name, Size size) {
  const Image picture = host::load_image(name);
  host::resize(picture, picture, size);
  return picture;
}

Image load_repeated(std::string_view name, Size size) {
  const Image texture = host::load_image(name);
  host::tile(texture, texture, size, host::Repeat::plain);
  return texture;
}

void save_asset(Image photo, Image image, std::string_view name) {
  mask_step(photo, image);
  video_size_rule(image, host::size_of(photo));
  host::save_image(image, name);
  // An absent `cache_disabled` equals nothing, so the image is then kept, just as for any value
  // other than 0.
  if (equals("cache_disabled", 0)) host::del_image(image);
}

void save_in_stages(Image photo, Image image) {
  const Stage stage(0.1);
  mask_step(photo, image);
  stage.next(0.1);
  video_size_rule(image, host::size_of(photo));
  stage.next(0.1);
  host::save_image(image, result_asset);
}

bool has_subject_mask() { return flag("userPhotoHasMask"); }

Image load_subject_mask(Image photo) {
  const Image mask = host::load_image_bw(mask_asset);
  check_asset_size(mask_asset, mask, host::size_of(photo));
  return mask;
}

void check_asset_size(std::string_view name, Image image, Size wanted) {
  const Size size = host::size_of(image);
  if (size == wanted) return;
  throw Error(concat("the asset \"", name, "\" is ", size.width, " x ", size.height,
                     " but must be ", wanted.width, " x ", wanted.height));
}

void mask_step(Image photo, Image output) {
  // Tested before loading, so a run without a mask does not need the asset.
  if (!has_subject_mask()) return;
  const ImageScope temporaries;
  mask_step(photo, output, load_subject_mask(photo));
}

void mask_step(Image photo, Image output, Image mask) {
  const ImageScope temporaries;
  const Size size = host::size_of(output);
  // Photo and mask follow the output's size, so this also works on an enlarged result.
  host::blend_mask(covering(photo, size), output, covering(mask, size), output);
}

void video_size_rule(Image output, Size frame) {
  if (number_or("frames", 1) > 1) resize_and_crop(output, frame);
}

void resize_and_crop(Image image, Size size, Alignment alignment) {
  const Size own = host::size_of(image);
  if (own == size) return;
  // The side with the smaller ratio is matched exactly and the other overhangs. For 1600 x 1000
  // into 800 x 400 the ratios are 2 and 2.5, so the image becomes 800 x 500, and a centred crop
  // starts at y = 50.
  const double ratio_w = own.width / size.width;
  const double ratio_h = own.height / size.height;
  host::resize(image, image,
               ratio_w <= ratio_h ? Size{size.width, own.height / ratio_w}
                                  : Size{own.width / ratio_h, size.height});

  const Size scaled = host::size_of(image);
  // Gives 0, 0.5 or 1 of the excess; whole-number division would turn the centre into 0.
  const double share = static_cast<int>(alignment) / 2.0;
  const Point origin{std::abs(scaled.width - size.width) * share,
                     std::abs(scaled.height - size.height) * share};
  host::trim(image, image, rect_at(origin, size));
}

}  // namespace quorle
