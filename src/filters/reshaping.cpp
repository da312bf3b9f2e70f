// Parts of the photo removed, rescaled, moved or bent.
#include <algorithm>
#include <cmath>

#include "filters/families.h"
#include "host/retouch.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

host::Placing placing_parameters() { return {number("offx"), number("offy"), positive("zoom")}; }

void inpaint() {
  // The mask is loaded for this photo and marks what is to be filled; the photo is read and the
  // result written, so the original stays intact.
  filter_photo(
      [](Image photo, Image result) { host::inpaint(photo, load_subject_mask(photo), result, 5); });
}

void head_resize() {
  filter_photo(Plan::no_load_stage, [](Image photo, Image result) {
    // `ds` is the change in size, not the factor: 0 leaves the head alone, 1 doubles it and -0.5
    // halves it. At -1 nothing would be left of it, so that and anything lower is rejected before
    // the host is called.
    const double enlargement = 1 + number("ds");
    if (enlargement <= 0) reject("ds", "must be above -1");
    host::head_resize(photo, result,
                      {.folder = text("path"),
                       .cascade = "haarcascade_frontalface_default.xml",
                       .head = {-0.3, -0.5, 1.5, 1.6},
                       .zoom = positive("zoom"),
                       .enlargement = enlargement});
  });
}

void area_resizer() {
  filter_photo(Plan::no_load_stage, [](Image photo, Image result) {
    const Image mask = load_subject_mask(photo);
    host::area_resizer(photo, result, mask, placing_parameters());
  });
}

void square_to_circle() {
  filter_photo([](Image photo, Image result) {
    // The ground colour is read ahead of the placing parameters, which keeps the order of the
    // lookups fixed.
    const Colour ground = colour(0);
    host::square_to_circle(photo, result, ground, placing_parameters());
    const auto [width, height] = host::size_of(result);
    // The row above the middle is copied over the middle one: at a height of 1000, row 499
    // replaces row 500.
    host::copyTo(result, result, {0, height / 2 - 1, width, 1}, {0, height / 2});
  });
}

constexpr auto border_names = std::to_array<std::pair<std::string_view, host::Border>>({
    {"Replicate", host::Border::replicate},
    {"Reflect", host::Border::reflect},
    {"Wrap", host::Border::wrap},
});

enum class Strips { rows, columns };

// Moves the even strips back and the odd ones forward. Written for rows; for columns every
// rectangle is turned.
void shift_strips(Image source, Image result, Strips strips, std::string_view size_name,
                  std::string_view shift_name) {
  const bool rows = strips == Strips::rows;
  const auto turned = [&](Rect r) { return rows ? r : Rect{r.y, r.x, r.height, r.width}; };
  // `length` runs along the shift and `extent` across the strips. A photo of 3000 by 2000 has
  // length 3000 and extent 2000 for rows, and the reverse for columns.
  const auto [length, extent] = turned(rect_of(host::size_of(source))).size();
  const auto border = choice<host::Border>("border_enum", border_names);
  // The extent cancels out, so the pitch is 100 / (101 - size) pixels on any photo: size 81 gives
  // 5 and size 100 gives 100. Staying below 101 keeps the strip count above zero.
  const double strip_count = (101 - number_below(size_name, 101)) * extent / 100;
  const double pitch = extent / strip_count;
  // The sign of the shift is dropped, so -3 and 3 look the same. A value of 3.5 on a length of
  // 1000 moves the strips by 500.
  const double sevenths = std::abs(number_within(shift_name, -7, 7));
  // At least one pixel stays, for the border to be made from.
  const double distance = std::min(std::ceil(length * sevenths / 7), length - 1);

  const double last = strip_count + (extent - strip_count) / pitch;
  for (int i = 0; i <= last && i * pitch < (rows ? extent : extent - 1); ++i) {
    const double start = i * pitch;
    // Strips are one pixel broader than the pitch, so starts that fall between pixels leave no
    // gap; the next strip covers the surplus. The last one is cut off at the photo's edge.
    const double breadth = std::min(pitch + 1, extent - start);
    // With length 1000 and distance 200, an even strip takes pixels 200 to 999 and leaves 200 to
    // fill at its end. An odd one takes 0 to 799 and leaves them at its start. The border mode
    // fills that margin.
    const double before = i % 2 == 0 ? 0 : distance;
    const double after = distance - before;
    host::copyMakeBorder(source, result, turned({after, start, length - distance, breadth}),
                         turned({0, start, length, breadth}),
                         rows ? host::Margins{.left = before, .right = after}
                              : host::Margins{.top = before, .bottom = after},
                         border);
  }
}

void shift() {
  filter_photo([](Image photo, Image result) {
    if (flag("horizontal")) shift_strips(photo, result, Strips::rows, "sizex", "shiftx");
    // The columns are cut from a copy of the result, so they build on rows already shifted and do
    // not read pixels that this pass has just overwritten.
    if (flag("vertical"))
      shift_strips(host::clone_image(result), result, Strips::columns, "sizey", "shifty");
  });
}

constexpr Entry entries[] = {
    {"inpaint", "removes the masked area and fills it from its surroundings", inpaint},
    {"head_resize", "finds a face and makes the head larger or smaller", head_resize},
    {"area_resizer", "rescales and moves the masked area", area_resizer},
    {"shift", "cuts the photo into strips and slides them apart", shift},
    {"square_to_circle", "bends the whole photo into a disc", square_to_circle},
};

}  // namespace

Family reshaping_family() { return {"reshaping", entries}; }

}  // namespace quorle::filters
