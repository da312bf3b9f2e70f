// Drawing a picture's contours: the lines along which its grey, lightly smoothed, crosses a level.
// In a dark or a pale picture, whose edges lie far from the middle grey, the tones are first spread
// over the levels by where its edges lie, so that a level finds as many contours there as in a
// well-lit one. Narrow features, such as lips and rims, count as deeper than they are, so that more
// of them show; small, faint loops count as texture and are left out. All draw on `destination`,
// which may have any size, and anti-alias what they draw.
//
// A *unit* is a pixel of a picture of about 1000 x 640, and grows with the picture.
#pragma once

#include <array>

#include "host/image.h"

namespace quorle::host {

enum class PenMode { pen_colour = 0, random_colours = 1, photo_colour = 2 };

struct ContourPen {
  double level;      // the grey level, 0 to 255, among the spread tones
  double thickness;  // in pixels, 0.5 to 10; at 0 or less no line is drawn
  Colour colour;
  PenMode mode = PenMode::pen_colour;
};

// The contours as plain lines.
void draw_contours(Image source, Image destination, ContourPen pen);

enum class BeadShape { circle = 0, square = 1, triangle = 2 };

struct Beads {
  double spacing;  // the space between two beads, in fifths of a unit: 1 to 100
  BeadShape shape;
  double fill;  // 0 or less fills a bead; above 0 outlines it with a line that many pixels thick
};

// Strings of beads, 2 + 2 x thickness pixels across, that turn with the contours.
void draw_contours_shape(Image source, Image destination, ContourPen pen, Beads beads);

// How the contours are broken into strokes, as a hand would draw them.
struct ContourStrokes {
  // The number of passes, 1 to 100. The first follows the pen's level; the others, more lightly,
  // follow levels to either side of it.
  double iters;
  // The pen lifts between two strokes for the square root of this many units: 0 to 256.
  double gap;
  // The number of pieces in a stroke, and so its length: 1 to 20.
  double segments;
  // How far a stroke strays from its contour, in quarters of a unit: 0 to 20.
  double noise;
  // The length of the shortest contour that is drawn, in units: 0 to 100.
  double minstroke;
  // How much the weight of a stroke follows the contrast of its edge: not at all at 0, half at 3.
  double grade;
};

// Loose, sweeping curves that swell and taper.
void draw_contours_bezier(Image source, Image destination, ContourPen pen, ContourStrokes strokes);

// Ruled straight lines that run a little past their corners.
void draw_contours_poly(Image source, Image destination, ContourPen pen, ContourStrokes strokes);

// A close tracing with a broad nib, thick and thin by its direction, and hatched on the dark side.
void draw_contours_trace(Image source, Image destination, ContourPen pen, ContourStrokes strokes);

// Sprites are drawn at their own size up to an eighth of the picture's shorter side, and grow ever
// more slowly beyond that.
struct SpriteChain {
  std::array<Image, 5> sprites;
  double overlap;  // how much of a sprite the next may cover, in percent: 0 to 80
};

// Chains of sprites, picked by chance and in their own colours, on a thread in the pen's.
void draw_contours_poly_png(Image source, Image destination, ContourPen pen, ContourStrokes strokes,
                            const SpriteChain& chain);

struct CutLine {
  double showchance;  // the chance that a stroke carries a sprite, in percent
  double line_dash;   // the length of a dash in pixels, 2 to 30; at 0 or less the line is solid
};

// Dashed lines to cut along, with here and there a sprite that points along the line.
void draw_contours_cuthere(Image source, Image destination, ContourPen pen, ContourStrokes strokes,
                           const SpriteChain& chain, CutLine cut);

struct Threads {
  double iters;  // the most threads that start from one pin, 1 to 100
  double gap;    // added to the least space between two pins, in units: 0 to 50
  double noise;  // how far a pin strays from its contour, in quarters of a unit: 0 to 20
};

// String art: `pin` set along the contours, and threads stretched between the pins. They fill the
// dark side of the contours when the pen is dark, and the light side otherwise, most densely where
// the picture is darkest or lightest. A thread is 0.85 x thickness units wide.
void draw_contours_string(Image source, Image destination, Image pin, ContourPen pen,
                          Threads threads);

}  // namespace quorle::host
