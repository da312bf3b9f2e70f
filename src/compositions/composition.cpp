/*
 * Carries a recipe from the loaded photo to the saved result, and reads parameters that several
 * recipes share. compose_photo owns the loading and saving, and filter_subject builds on it by
 * handing a worker the photo and a copy to draw on. The stages of 0.10, 0.80 and 0.10 add up to 1
 * only if `build` calls start_work once.
 */
#include "compositions/composition.h"

#include <utility>

#include "host/error.h"
#include "runtime/painting.h"

namespace quorle::compositions {

void compose_photo(const std::function<Image(const Pass&)>& build) {
  run_frame([&] {
    const Stage stage(0.10);
    const Image photo = host::load_image(photo_asset);
    const Size size = host::size_of(photo);
    const Image picture = build({.photo = photo, .size = size, .stage = stage});
    stage.next(0.10);
    video_size_rule(picture, size);
    host::save_image(picture, result_asset);
  });
}

void filter_subject(const Worker& work) {
  compose_photo([&](const Pass& pass) {
    const Image result = host::clone_image(pass.photo);
    pass.start_work();
    work(pass.photo, result);
    mask_step(pass.photo, result);
    return result;
  });
}

Image square_of(Image image, double offset) {
  const Size size = host::size_of(image);
  const double side = size.shorter();
  // For a 900 x 600 image, offset 0 starts the square at 150, -1 at 0 and 1 at 300.
  const double start = (size.longer() - side) / 2 * (1 + offset);
  const Point origin = size.width > size.height ? Point{start, 0} : Point{0, start};
  // The trim writes in place, so it gets a copy and the caller's image keeps its size.
  const Image square = host::clone_image(image);
  host::trim(square, square, rect_at(origin, {side, side}));
  return square;
}

Quad quad_parameters(Size size) {
  const auto corner = [&](int index) {
    return Point{size.width * number(concat("dx", index)),
                 size.height * number(concat("dy", index))};
  };
  return {corner(0), corner(1), corner(2), corner(3)};
}

host::Repeat repeat_parameter() {
  return flag("mirror") ? host::Repeat::mirrored : host::Repeat::plain;
}

host::Diffusion swapped_diffusion() {
  host::Diffusion diffusion = diffusion_parameters();
  std::swap(diffusion.rho, diffusion.sigma);
  return diffusion;
}

void paste(Image source, Image destination, Point at) {
  host::copyTo(source, destination, rect_of(host::size_of(source)), at);
}

}  // namespace quorle::compositions
