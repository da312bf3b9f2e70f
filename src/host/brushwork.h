// Repainting a picture with the marks of pens and brushes.
//
// A *unit* is a pixel of a picture of about 1000 x 640; it is 0.7 pixels on 512 x 512 and 3.2 on
// 4000 x 3000. A tile has the unit of its whole picture (see tile.h).
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "host/image.h"

namespace quorle::host {

struct Hairs {
  bool same_color;  // all hairs in the pen's colour, or each in the source's
  Colour pen;
  Colour ground;
  double sparseness;    // from 0, a great many fine hairs, to 50, few coarse ones
  double maxcurviness;  // hairs are straight at 0, follow the forms at 20 and curl at 100
  double level;         // lighter greys than this, 0 to 255, get hairs only along their edges
  double maxfill;       // how densely hairs fill the deepest shadow: 0 to 100
  double maxend;        // a hair ends at most this many units, and 6 more, from its root: 0 to 100
  double maxgap;        // the stretch of another tone that a hair may cross, in units: 0 to 20
};

// Writes the ground, and on it hair-fine curves that follow the forms and thicken in the shadows.
// With a pen lighter than the ground, or in the source's colours on a dark ground, light and shadow
// change places. In the source's colours on a toned ground, the highlights get hairs too.
void strokes(Image source, Image destination, const Hairs& hairs);

struct StrokeLayer {
  double thresh;      // how wrong the canvas must be to get a stroke: 0 (everywhere) to 255
  double sparseness;  // from 0, strokes that overlap well, to 50, strokes that lie apart
  double width;       // of the brush, in units: 2 to 60
  double rot;         // the most that a stroke turns from the edges, in degrees: 0 to 90
  double noise;       // how much strokes vary in place and size, in percent of the width: 0 to 100
  double color;       // how far a stroke's colour strays from the source's, in levels: 0 to 50
};

struct StrokePainting {
  // Each is a stroke along its longer side. It takes the source's colour and keeps its own light
  // and shade.
  std::array<Image, 3> sprites;
  // The gloss on each of those, laid over it in its own colours.
  std::array<Image, 3> highlights;
  double strokes_per_cell;  // of a layer's grid: 1 to 8
  double hintensity;        // the gloss: none at 0, half at 50
  StrokeLayer fine;
  StrokeLayer coarse;
};

// Draws coarse, middling and fine brush strokes along the source's edges, wherever the canvas still
// differs from the source (Hertzmann 1998). The canvas, which must have the source's size, shows
// its weave through the paint and stays bare at its ragged edges. It ends as 8-bit colour.
void sbr(Image source, Image canvas, const StrokePainting& painting);

// Draws cross-hatching with the shape of `sprite`: one direction where the source is darker than
// `level` (0 to 255), more directions in deeper shadows, and strokes along the edges. `gap` is the
// space between strokes, from 0 to 50.
void bwsbr(Image source, Image layer, Image sprite, double level, double gap);

enum class Brush { dab, bristle, knife, chalk };

inline constexpr auto brush_names = std::to_array<std::pair<std::string_view, Brush>>({
    {"Dab", Brush::dab},
    {"Bristle", Brush::bristle},
    {"Knife", Brush::knife},
    {"Chalk", Brush::chalk},
});

// What turns a dab.
enum class OrientType {
  value = 0,     // the source's lightness
  radius = 1,    // circles around the centre
  radial = 3,    // rays from the centre
  flowing = 4,   // a broad current around the large forms
  hue = 5,       // the source's hue
  adaptive = 6,  // the nearest edge
};

struct Dabs {
  Brush preset;
  double size;     // the largest dabs are this many units long, and 8 more: 1 to 100
  double density;  // how thickly they lie: at 1 they just meet, at 50 they pile up
  std::optional<OrientType> orienttype;  // flowing when absent
};

// Writes the source as dabs of broken colour, large in calm areas and small in the details.
void impressionist(Image source, Image destination, Dabs dabs);

// Writes the source as long, light and dark streaks that stream along its forms.
void flow(Image source, Image destination);

}  // namespace quorle::host
