// The photo remapped about its centre or about an axis.
#include <cmath>

#include "compositions/composition.h"
#include "compositions/families.h"
#include "filters/glass.h"

namespace quorle::compositions {
namespace {

using host::Flip;
using host::Polar;

// A host's inverse map may leave a seam from the centre to the right: rows from above it cover it.
void cover_seam(Image disc, double rows) {
  const double half = host::get_w(disc) / 2;
  host::copyTo(disc, disc, {half, half - 1 - rows, half, rows}, {half, half - 1});
}

// Drops the picture's centre from its flipped map for a `crop` above 0, its rim for one below.
void crop_map(Image map) {
  const Size size = host::size_of(map);
  const double crop = number_below("crop", 1.01);
  if (crop == 0 || crop <= -1) return;
  host::trim(map, map,
             crop > 0 ? Rect{0, 0, size.width * (1.01 - crop), size.height}
                      : Rect{size.width * -crop, 0, size.width * (1 + crop), size.height});
  host::resize(map, map, size);
}

// A new square image as wide as the picture, in which its centre and its rim have changed places.
// With `invert` the picture slides by `shift` first.
Image inside_out(Image picture, double shift) {
  const Size size{host::get_w(picture), host::get_w(picture)};
  if (flag("invert")) host::slide(picture, picture, shift);
  const Image map = host::create_image(size);
  host::linear_polar(picture, map, Polar::forward);
  host::flip(map, map, Flip::left_right);
  crop_map(map);

  const bool solid = flag("solidbg");
  const Image disc = solid ? flat_image(size, colour(0)) : map;
  host::linear_polar(map, disc, solid ? Polar::inverse : Polar::inverse_extended);
  cover_seam(disc, 1);
  return disc;
}

void circle() {
  compose_photo([](const Pass& pass) {
    const Image square = square_of(pass.photo, number("offset"));
    pass.start_work();
    const Image disc = inside_out(square, host::fx_floor(pass.size.shorter() / 2));
    if (flag("invert")) host::flip(disc, disc, Flip::top_bottom);
    return disc;
  });
}

void combo1739() {
  compose_photo([](const Pass& pass) {
    const Image glass = host::clone_image(pass.photo);
    filters::_internal_stained_glass(pass.photo, glass, number("edges"), number("enable_shading"));
    pass.start_work();
    const Image disc = inside_out(glass, pass.size.height / 2);
    mask_step(pass.photo, disc);
    return disc;
  });
}

// A new square image: rays from its centre in the colours just inside the rim of the window's disc.
Image rays_from(Image window, double side) {
  const double diameter = host::get_w(window);
  const Image rays = host::clone_image(window);
  host::linear_polar(rays, rays, Polar::forward);
  host::trim(rays, rays, {diameter - 3, 0, 1, diameter});
  host::resize(rays, rays, {1.5 * side, 1.5 * side});
  host::linear_polar(rays, rays, Polar::inverse_extended);
  host::trim(rays, rays, {side / 4, side / 4, side, side});
  return rays;
}

void striations() {
  compose_photo([](const Pass& pass) {
    const Image window = square_of(pass.photo);
    const double side = pass.size.shorter();
    const double diameter = side * positive("zoom");
    const double margin = (side - diameter) / 2;
    pass.start_work();
    host::trim(window, window,
               {margin * number("offx"), margin * number("offy"), diameter, diameter});
    const Image rays = rays_from(window, side);

    const Image disc = host::create_image({side, side});
    host::draw_circle(disc, {side / 2, side / 2}, diameter / 2 - 2, white);
    const Image centred = host::create_image({side, side});
    paste(window, centred, {margin, margin});
    host::blend_mask(rays, centred, disc, rays);
    cover_seam(rays, 3);
    return rays;
  });
}

// Makes the picture symmetric. The axis comes from `centre`, -1 to 1, of the picture; above 0 the
// half before the axis stays, otherwise the half after it.
void mirror_about(Image picture, Flip direction, double centre) {
  const Size size = host::size_of(picture);
  const bool across = direction == Flip::left_right;
  const double length = across ? size.width : size.height;
  // On an odd length both halves hold the middle line.
  const double half = std::ceil(length / 2);
  const double spare = length - half;
  const auto strip = [&](double start) {
    return across ? Rect{start, 0, half, size.height} : Rect{0, start, size.width, half};
  };

  const bool first_stays = centre > 0;
  const Image kept = host::clone_image(picture);
  host::trim(kept, kept, strip(spare * (first_stays ? centre : 1 + centre)));
  paste(kept, picture, strip(first_stays ? 0 : spare).origin());
  host::flip(kept, kept, direction);
  paste(kept, picture, strip(first_stays ? spare : 0).origin());
}

void mirror() {
  filter_subject([](Image, Image result) {
    if (flag("mirrorh")) mirror_about(result, Flip::left_right, number("centerh"));
    if (flag("mirrorv")) mirror_about(result, Flip::top_bottom, number("centerv"));
  });
}

constexpr Entry entries[] = {
    {"circle", "the photo turned inside out about its centre", circle},
    {"combo1739", "stained glass turned inside out, like a rose window", combo1739},
    {"striations", "a disc of the photo amid rays in the colours of its rim", striations},
    {"mirror", "the photo made symmetric about one axis or two", mirror},
};

}  // namespace

Family symmetries_family() { return {"symmetries", entries}; }

}  // namespace quorle::compositions
