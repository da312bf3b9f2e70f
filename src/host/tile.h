// Telling the host that it is working on one tile of a larger picture.
#pragma once

#include <optional>

#include "host/values.h"

namespace quorle::host {

struct Tile {
  Rect place;  // on the whole picture, past whose far edges it may reach
  Size whole;
};

// Until the next call or the end of the run, an image of the tile's size is that piece of the whole
// picture. A primitive that sizes its marks by the picture, or has a lamp or a centre in it, can
// then give the tiles the look of one picture. A host is free to ignore this.
void set_tile(std::optional<Tile> tile) noexcept;

}  // namespace quorle::host
