// Shapes packed side by side, the largest first. All draw on a destination of the source's size.
// Lengths are in the grains of host/segmentation.h.
#pragma once

#include <array>

#include "host/image.h"

namespace quorle::host {

struct Stamping {
  double min_gap;  // from centre to centre, and so the size, of the smallest stamps: 2 to 32
  double max_gap;  // the same for the largest: 8 to 256
  double padding;  // kept clear between two stamps, in half grains
  double density;  // places tried along a stamp's length: 1 sets loose rows, 8 packs tightly
  double opacity;  // from 0 to 1
};

// Upright stamps of the white of a grey sprite, each in the colour of the source under it: large
// where that is plain and small at its edges.
void shapeism(Image source, Image destination, Image sprite, Stamping stamping);

// An *amount* does four fifths of its work from 0 to 1, and the rest on the way to 100.
struct Strewing {
  double edge_level;  // edges of this strength and more are filled too: 1 all, 256 none
  double dark_level;  // what is darker than this is filled, 0 to 256
  double noise;       // an amount: how far a sprite may be turned at random, up to a half turn
  double mix;         // the amount of the source's colour in a sprite's
  double sprites;     // how many of the sprites are used, 1 to 5
  double overlap;     // an amount: at 0 sprites only touch, at 1 they reach each other's middle
};

// Sprites with alpha that fill the dark areas and the edges. The largest are as large as the first
// sprite, pixel for pixel.
void shapeism_bg(Image source, Image destination, const std::array<Image, 5>& sprites,
                 Strewing strewing);

enum class Figure { hexagon = 0, circle = 1, square = 2 };

struct Figures {
  Figure figure;
  double fill;     // below 0 fills a figure; otherwise the thickness of its outline
  double maxsize;  // the width of the largest figures, 10 to 200
  double minsize;  // and of the smallest, 2 to 20
};

// Figures in the source's colours, small at its edges and large where it is plain, turned to lie
// along its lines.
void cont_circ2(Image source, Image destination, Figures figures);

}  // namespace quorle::host
