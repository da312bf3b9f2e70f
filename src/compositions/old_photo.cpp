// An old print: grey, soft and faded, in a worn border, with spots and a colour cast.
#include "compositions/composition.h"
#include "compositions/families.h"
#include "host/error.h"
#include "host/smooth.h"
#include "runtime/painting.h"

namespace quorle::compositions {
namespace {

// The corners and edges of a border picture lie in its outer pixels.
constexpr double slice = 40;

// The corners of a border of `thickness` around `size`, and its edges, in the order of drawing.
std::array<Rect, 4> corners_of(Size size, double thickness) {
  const double right = size.width - thickness;
  const double bottom = size.height - thickness;
  const Size corner{thickness, thickness};
  // Top left, bottom left, top right, bottom right. stretch_pieces pairs source and target by
  // index, so both lists must keep one order.
  return {rect_at({0, 0}, corner), rect_at({0, bottom}, corner), rect_at({right, 0}, corner),
          rect_at({right, bottom}, corner)};
}

std::array<Rect, 4> edges_of(Size size, double thickness) {
  // For 300 x 200 and a thickness of 40, the top and bottom edges are 220 x 40 and the side edges
  // 40 x 120.
  const Size along{size.width - 2 * thickness, thickness};
  const Size upright{thickness, size.height - 2 * thickness};
  return {rect_at({thickness, 0}, along), rect_at({thickness, size.height - thickness}, along),
          rect_at({0, thickness}, upright), rect_at({size.width - thickness, thickness}, upright)};
}

// Cuts each rectangle of `from` out of `source`, stretches it to its partner in `to` and copies it
// into `layer`, which keeps its colour elsewhere. One scratch image serves for all four, because
// each cut starts again from `source`.
void stretch_pieces(Image source, const std::array<Rect, 4>& from, Image layer,
                    const std::array<Rect, 4>& to) {
  const ImageScope temporaries;
  const Image piece = host::clone_image(source);
  for (std::size_t i = 0; i < from.size(); ++i) {
    // A border of 0 gives corners of 0 and edges of -1, which have no area to resize to.
    if (to[i].size().shorter() <= 0) continue;
    host::trim(source, piece, from[i]);
    host::resize(piece, piece, to[i].size());
    host::copyTo(piece, layer, rect_of(to[i].size()), to[i].origin());
  }
}

void check_sliceable(std::string_view name, Size size, Size least) {
  if (size.width >= least.width && size.height >= least.height) return;
  throw Error(concat("the asset \"", name, "\" is ", size.width, " x ", size.height,
                     ", too small to slice: it must be at least ", least.width, " x ",
                     least.height));
}

// Darkens the picture's border by the mask "res3", then adds the frame "res1" to it.
void add_border(Image picture) {
  const ImageScope temporaries;
  const Image frame = host::load_image("res1");
  const Image mask = host::load_image("res3");
  const Size layout = host::size_of(frame);
  // Two corners of 40 and one pixel more make 81, so that the edge pieces between the corners are
  // never empty.
  check_sliceable("res1", layout, {2 * slice + 1, 2 * slice + 1});
  // The mask is cut at the frame's coordinates, so it has to cover the frame's layout; whatever
  // lies beyond that is ignored.
  check_sliceable("res3", host::size_of(mask), layout);

  const Size size = host::size_of(picture);
  // A 1200 x 900 photo with `bs` 0.3 gets corners of 1200 * 0.3 / 3 = 120 pixels. At 1.125 they
  // would be 450, and two of them would fill the shorter side, so that is rejected.
  const double corner = size.longer() * number("bs") / 3;
  if (corner < 0) reject("bs", "must not be negative");
  if (2 * corner >= size.shorter()) reject("bs", "makes a border that leaves none of the photo");
  const auto lay = [&](Image source, Colour middle, BlendMode mode) {
    const Image layer = flat_image(size, middle);
    stretch_pieces(source, corners_of(layout, slice), layer, corners_of(size, corner));
    // A pixel thinner, so that they overlap the corners.
    stretch_pieces(source, edges_of(layout, slice), layer, edges_of(size, corner - 1));
    host::blend(layer, picture, picture, mode);
  };
  // White changes nothing when multiplied and black nothing when added, so the middle of the photo
  // stays as it is. The mask goes first, to darken the border before the frame's light is added
  // there.
  lay(mask, white, BlendMode::multiply);
  lay(frame, black, BlendMode::addition);
}

void add_spots(Image picture) {
  const Image spots = load_stretched("res2", host::size_of(picture));
  host::blend(spots, picture, picture, BlendMode::multiply);
}

// Draws on `picture` itself, so it must be a copy: the mask step at the end still needs the
// untouched photo.
Image aged(const Pass& pass, Image picture) {
  host::convert_rgb_to_bw(picture, picture);
  if (number("blur_intensity") > 0) host::blur(picture, picture, number("blur_intensity"));
  host::add_f(picture, number("brightness_boost"), picture);
  // Blur and brightness act on the black-and-white form. The border, the spots and the colour
  // layer are blended in colour, so the picture has to be RGB again before them.
  host::convert_bw_to_rgb(picture, picture);
  pass.start_work();
  if (flag("add_frame")) add_border(picture);
  if (flag("add_spots")) add_spots(picture);
  colour_layer(picture, colour(0), blend_mode("mode"));
  mask_step(pass.photo, picture);
  return picture;
}

void oldphoto() {
  compose_photo([](const Pass& pass) { return aged(pass, host::clone_image(pass.photo)); });
}

void combo1260() {
  compose_photo([](const Pass& pass) {
    const Image painted = host::clone_image(pass.photo);
    // This runs before `aged` calls start_work, so the painting still belongs to the load stage.
    _painting_filter(painted, diffusion_parameters());
    return aged(pass, painted);
  });
}

constexpr Entry entries[] = {
    {"oldphoto", "an old, spotted print in a worn border", oldphoto},
    {"combo1260", "an old, spotted print of a painting", combo1260},
};

}  // namespace

Family old_photo_family() { return {"old_photo", entries}; }

}  // namespace quorle::compositions
