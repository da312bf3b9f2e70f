/*
 * Scales a photo and its mask together and copies them onto black canvases of the template's size.
 * `fit_subject` comes first and resizes in place; `paste` then works out one placement from the
 * resulting size and uses it for photo and mask alike, so the two stay aligned. Each axis is
 * solved by itself, with the shift added to an anchor. After `paste` the subject's images are gone
 * and work goes on with the layer.
 */
#include "scenes/placement.h"

namespace quorle::scenes {
namespace {

// A placement along one axis.
struct Span {
  double paste;
  double trim;
  double length;
};

// With photo 100, canvas 200, anchor 50 and shift 5, start is 150 and 50 pixels are copied. With
// photo 400 and start -100, the first 100 are trimmed and 199 of the 300 left are copied.
Span locate(double photo, double canvas, double shift, double anchor) {
  double start = anchor + shift * photo / 5;
  if (canvas < start) start = canvas - 1;
  if (photo + start < 0) start = 1 - photo;
  if (start > 0) return {start, 0, start + photo >= canvas ? canvas - start : photo};
  const double rest = photo + start;
  return {0, -start, rest < canvas ? rest : canvas - 1};
}

Image white_rectangle(Size size) {
  const Image rectangle = flat_image(size, white);
  host::convert_rgb_to_bw(rectangle, rectangle);
  return rectangle;
}

}  // namespace

// At zoom 1 on a base of 1000 by 1000, a photo of 400 by 800 becomes 1000 by 2000 for the shorter
// side and 500 by 1000 for the longer.
Size setup_resize(Size base, double zoom, Size photo, Fit fit) {
  const bool by_width =
      fit == Fit::shorter_side ? photo.width < photo.height : photo.height < photo.width;
  const auto [width, height] = base * zoom;
  return by_width ? Size{width, width * photo.height / photo.width}
                  : Size{height * photo.width / photo.height, height};
}

void resize_subject(const Subject& subject, Size size) {
  host::resize(subject.photo, subject.photo, size);
  if (subject.mask) host::resize(*subject.mask, *subject.mask, size);
}

void fit_subject(const Subject& subject, Size base, Fit fit) {
  resize_subject(subject, setup_resize(base, positive("zoom"), subject.size(), fit));
}

Placement setup_location(Size photo, Size canvas, Point shift, Point anchor) {
  const Span across = locate(photo.width, canvas.width, shift.x, anchor.x);
  const Span down = locate(photo.height, canvas.height, shift.y, anchor.y);
  return {{across.paste, down.paste}, {across.trim, down.trim, across.length, down.length}};
}

Point user_shift() { return {number("centerh"), number("centerv")}; }

Layer paste(const Scene& scene, const Subject& subject, Anchor anchor, Unmasked unmasked,
            Point shift) {
  // Read before the pasting, which deletes the photo; the white rectangle further down still needs
  // it.
  const Size size = subject.size();
  const Placement placement = setup_location(size, scene.size, shift, anchor.corner(size));
  const auto moved_onto = [&](Image canvas, Image image) {
    host::copyTo(image, canvas, placement.visible, placement.paste);
    host::del_image(image);
    return canvas;
  };

  const Image canvas = moved_onto(scene.new_canvas(), subject.photo);
  if (subject.mask) return {canvas, moved_onto(scene.new_grey_canvas(), *subject.mask)};
  if (unmasked == Unmasked::white_rectangle) {
    return {canvas, moved_onto(scene.new_grey_canvas(), white_rectangle(size))};
  }
  if (unmasked == Unmasked::thresholded_canvas) return {canvas, thresholded_canvas(canvas)};
  return {canvas};
}

Image thresholded_canvas(Image canvas) {
  const Image alpha = host::clone_image(canvas);
  host::threshold(alpha, alpha, host::Threshold::binary, 1);
  return alpha;
}

}  // namespace quorle::scenes
