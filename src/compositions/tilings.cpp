// The photo repeated: windows cut from tiled canvases, and grids.
#include "compositions/composition.h"
#include "compositions/families.h"
#include "compositions/frames.h"
#include "runtime/painting.h"

namespace quorle::compositions {
namespace {

// A new image: `image` scaled by the parameter, which must leave something of it.
Image cell_of(Image image, std::string_view zoom) {
  const double scale = positive(zoom);
  if (host::size_of(image).longer() * scale < 0.5) reject(zoom, "leaves less than a pixel");
  return scaled_copy(image, scale);
}

// Turns the tiled canvas clockwise by `angle`, at its own size. Its corners come out black.
void turn_canvas(Image canvas) {
  const double angle = number("angle");
  if (angle > 0 && angle < 360) {
    host::rotate_in_place(canvas, canvas, -angle, host::Extent::own_size, black);
  }
}

// Makes the cell into the picture: a window of its turned tiling.
Image turned_tiling(const Pass& pass, Image picture) {
  pass.start_work();
  host::tile(picture, picture, pass.size * 2 * positive("totalsize"), repeat_parameter());
  turn_canvas(picture);
  host::trim(picture, picture, rect_at({2 * pass.size.width, 2 * pass.size.height}, pass.size));
  mask_step(pass.photo, picture);
  return picture;
}

void tiledrotation() {
  compose_photo([](const Pass& pass) { return turned_tiling(pass, cell_of(pass.photo, "zoom")); });
}

void combo725() {
  compose_photo([](const Pass& pass) {
    const Image painted = host::clone_image(pass.photo);
    _painting_filter(painted, swapped_diffusion());
    return turned_tiling(pass, cell_of(painted, "zoomf"));
  });
}

void combo608() {
  compose_photo([](const Pass& pass) {
    const Image framed = framed_copy(pass.photo);
    const Size canvas = host::size_of(framed) * positive("totalsize");
    const Image picture = cell_of(framed, "zoomf");
    pass.start_work();
    host::tile(picture, picture, canvas, repeat_parameter());
    turn_canvas(picture);
    host::trim(picture, picture, rect_at({pass.size.width / 2, pass.size.height / 2}, pass.size));
    return picture;
  });
}

void tile228() {
  compose_photo([](const Pass& pass) {
    const Image picture = cell_of(pass.photo, "zoom");
    pass.start_work();
    host::tile(picture, picture, pass.size * 2, host::Repeat::mirrored);
    host::trim(picture, picture, rect_at({0, pass.size.height / 3}, pass.size));
    mask_step(pass.photo, picture);
    return picture;
  });
}

void warp() {
  compose_photo([](const Pass& pass) {
    const Image picture = cell_of(pass.photo, "zoom");
    pass.start_work();
    host::tile(picture, picture, pass.size * positive("totalsize"), repeat_parameter());
    host::perspective(picture, picture, quad_of(host::size_of(picture)), quad_parameters(pass.size),
                      {.colour = black});
    const Point origin{pass.size.width * number("trx0"), pass.size.height * number("try0")};
    host::trim(picture, picture, rect_at(origin, pass.size));
    mask_step(pass.photo, picture);
    return picture;
  });
}

// Whole cells over as much of the photo as they fill.
struct Grid {
  Size cell;
  Size size;
};

// A larger `size` makes larger cells: there are `limit` - `size` of them a side.
Grid grid_of(Size photo, double limit) {
  const double cells = limit - number_below("size", limit);
  const Size cell{host::fx_floor(photo.width / cells), host::fx_floor(photo.height / cells)};
  if (cell.shorter() < 1) reject("size", "leaves cells of less than a pixel");
  return {.cell = cell, .size = cell * cells};
}

void tiled_border() {
  compose_photo([](const Pass& pass) {
    const Grid grid = grid_of(pass.size, 12);
    const Image cell = host::clone_image(pass.photo);
    host::resize(cell, cell, grid.cell);
    pass.start_work();
    const Image picture = host::clone_image(pass.photo);
    host::trim(picture, picture, rect_of(grid.size));
    host::tile(cell, picture, grid.size, host::Repeat::plain, host::Cover::border);
    return picture;
  });
}

// Turns the cell into a grid of `size` whose copies are moved up and left by `shift`.
void tile_shifted(Image cell, Size size, Point shift) {
  host::tile(cell, cell, {size.width + shift.x, size.height + shift.y}, host::Repeat::plain);
  host::trim(cell, cell, rect_at(shift, size));
}

// Each faded copy is centred on a point where four plain ones meet.
void array() {
  compose_photo([](const Pass& pass) {
    const Grid grid = grid_of(pass.size, 11);
    const Image plain = host::clone_image(pass.photo);
    host::resize(plain, plain, grid.cell);
    const Image faded = host::clone_image(plain);
    host::mask_square(faded, faded, number("fade"));
    pass.start_work();
    tile_shifted(faded, grid.size, {grid.cell.width / 2, 0});
    tile_shifted(plain, grid.size, {0, grid.cell.height / 2});
    host::alpha_blend(faded, plain, plain);
    return plain;
  });
}

void rotated_tiles() {
  compose_photo([](const Pass& pass) {
    const int cells = static_cast<int>(number_within("size", 1, pass.size.shorter()));
    const Size cell = pass.size / cells;
    const double angle = number("angle");
    const Colour ground = colour(0);
    const Image turned = host::clone_image(pass.photo);
    const auto turn_cell = [&](int column, int row) {
      host::trim(pass.photo, turned, rect_at({column * cell.width, row * cell.height}, cell));
      host::rotate_in_place(turned, turned, angle, host::Extent::outline, ground);
      return host::size_of(turned);
    };
    // All turned cells have one size.
    const Size pitch = turn_cell(0, 0);
    const Image grid = host::create_image(pitch * cells);
    pass.start_work();
    for (int row = 0; row < cells; ++row) {
      for (int column = 0; column < cells; ++column) {
        turn_cell(column, row);
        paste(turned, grid, {column * pitch.width, row * pitch.height});
      }
    }
    mask_step(pass.photo, grid);
    return grid;
  });
}

constexpr Entry entries[] = {
    {"tile228", "mirrored tiles of the photo", tile228},
    {"warp", "tiles of the photo seen in perspective", warp},
    {"tiledrotation", "tiles of the photo, turned", tiledrotation},
    {"combo608", "tiles of the framed photo, turned", combo608},
    {"combo725", "tiles of the painted photo, turned", combo725},
    {"tiled_border", "the photo in a border of its own small copies", tiled_border},
    {"array", "a grid of small copies under a second, faded grid", array},
    {"rotated_tiles", "the photo cut into cells that are each turned in place", rotated_tiles},
};

}  // namespace

Family tilings_family() { return {"tilings", entries}; }

}  // namespace quorle::compositions
