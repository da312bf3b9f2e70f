// Printing techniques: tone rendered by marks of one ink. All write `destination` in 8 bits, at
// the source's size.
#pragma once

#include "host/image.h"

namespace quorle::host {

enum class Dot { round = 0, square = 1 };

struct Halftone {
  Dot dot;
  // The screen's cell in pixels, 4 to 30; at least 2.
  Size cell;
  // The screen's turn in degrees, anticlockwise.
  double angle;
  Colour ink;
  Colour paper;
};

// A halftone screen whose dots cover as much of their cells as the picture is dark. An ink that is
// lighter than its paper prints the lights instead, so the print is never a negative.
void newsprint(Image source, Image destination, const Halftone& halftone);

struct DotMatrix {
  // The diameter of the heaviest dot in pixels, usually about the cell's side.
  double max_thickness;
  // The room for one dot in pixels, 3 to 20; at least 2.
  Size cell;
  // Blank pixels between one pass of the print head, which is eight dots high, and the next. 0
  // to 10.
  double spacing;
  Colour ink;
  Colour paper;
};

// Upright rows of separate dots in a few weights, from a ribbon that inks unevenly. Light ink
// prints the lights, as in `newsprint`.
void matrixprinter(Image source, Image destination, const DotMatrix& matrix);

// The lengths are pixels on a picture 1600 long. They grow with the picture, and shrink with it as
// far as half.
struct Engraving {
  // The ink, on white. A colour that is too pale to show there passes gradually into the paper
  // while the ink darkens, so that white gives black lines on white.
  Colour colour;
  // The distance between the main lines, 6 to 30, and between those that cross them in the shadows.
  double length1;
  double length2;
  // The main lines' direction in degrees, anticlockwise from the horizontal.
  double angle;
  // How far the lines bend aside between black and white, 0 to 60.
  double displacev;
};

// A banknote engraving: lines that swell in the dark and bend with the tone. Writes colour.
void color_stomp(Image source, Image destination, const Engraving& engraving);

// Error diffusion of the source's grey to one channel of 0 and 255, by Floyd and Steinberg's
// weights. `setting` is the threshold, the level that comes out half white: 128 keeps the tones and
// more darkens them. A threshold of 16 or less would leave the page nearly blank, so such a setting
// is the dots' side in pixels instead, and keeps the tones.
void dither(Image source, Image destination, double setting);

// Optional. Dots of one pixel by Atkinson's weights, which drop a quarter of the error and so leave
// highlights and shadows clean. `threshold` is the level that comes out half white.
void dither_atkinson(Image source, Image destination, double threshold);

}  // namespace quorle::host
