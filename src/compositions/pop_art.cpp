// A poster of small copies in a few flat colours each.
#include <map>
#include <numeric>
#include <vector>

#include "compositions/composition.h"
#include "compositions/families.h"
#include "host/error.h"
#include "host/smooth.h"

namespace quorle::compositions {
namespace {

constexpr int palette_size = 27;

// How many of the 256 grey levels each of the `colors` weights covers.
std::vector<double> band_widths() {
  const int colours = static_cast<int>(number_within("colors", 1, 4));
  std::vector<double> widths;
  for (int index = 1; index <= colours; ++index) {
    widths.push_back(number(concat("color", index, 'w')));
  }
  const double sum = std::accumulate(widths.begin(), widths.end(), 0.0);
  if (sum <= 0) reject("color1w", "and the other weights in use must sum to more than 0");
  for (double& width : widths) width = width / sum * 256;
  return widths;
}

// A new image: `greys` in bands of the palette's colours from `first_entry` on, dark to light. A
// band's width goes by its entry's number, not by its place among the bands.
Image posterised(Image greys, int first_entry, const std::vector<double>& widths) {
  const int colours = static_cast<int>(widths.size());
  const Image table = host::create_image(host::lut_size);
  double level = 0;
  for (int entry = first_entry; entry < first_entry + colours; ++entry) {
    const double width = widths[(entry + 1) % colours];
    host::fill_lut(table, colour(entry), level, level + width - 1);
    level += width;
  }
  const Image cell = host::clone_image(greys);
  host::apply_lut(greys, cell, table);
  return cell;
}

// A new image of the size of `greys`, which shrinks to a cell.
Image poster_of(Image greys) {
  const Size size = host::size_of(greys);
  const int cells = static_cast<int>(number_within("gridsize", 1, size.width));
  const Size cell = size / cells;
  host::resize(greys, greys, cell);
  if (number("blur_intensity") > 0) host::blur(greys, greys, number("blur_intensity"));

  const std::vector<double> widths = band_widths();
  const int colours = static_cast<int>(widths.size());
  const Image poster = host::create_image(size);
  std::map<int, Image> by_first_entry;
  for (int row = 0; row < cells; ++row) {
    for (int column = 0; column < cells; ++column) {
      const int runs_in_palette = palette_size + 1 - colours;
      const int entry = (row * cells + column) % runs_in_palette * colours % runs_in_palette;
      if (!by_first_entry.contains(entry)) by_first_entry[entry] = posterised(greys, entry, widths);
      host::copyTo(by_first_entry[entry], poster, rect_of(cell),
                   {column * cell.width, row * cell.height});
    }
  }
  return poster;
}

void show_in_disc(Image square, Image poster) {
  const double radius = host::get_w(square) / 2;
  const Image disc = host::create_image(host::size_of(square));
  host::draw_circle(disc, {radius, radius}, radius, white);
  host::blur(disc, disc, 20);
  host::blend_mask(poster, square, disc, poster);
}

void popgrid() {
  compose_photo([](const Pass& pass) {
    const Image square = square_of(pass.photo, number("offset"));
    const Image greys = host::clone_image(square);
    host::togray(greys, greys);
    host::normalize_char(greys, greys);
    pass.start_work();
    const Image poster = poster_of(greys);
    pass.stage.next(0);
    if (flag("circle_on_top")) show_in_disc(square, poster);
    return poster;
  });
}

constexpr Entry entries[] = {
    {"popgrid", "a pop-art poster: a grid of copies in a few flat colours each", popgrid},
};

}  // namespace

Family pop_art_family() { return {"pop_art", entries}; }

}  // namespace quorle::compositions
