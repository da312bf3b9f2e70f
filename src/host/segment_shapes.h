// The photo's segments as shapes. All write 8-bit colour at the source's size; lengths are in
// grains.
#pragma once

#include "host/image.h"
#include "host/segmentation.h"

namespace quorle::host {

struct Tracing {
  double tolerance;  // how far a shape may stray from its segment: 1 is faithful, 20 abstract
  Segmentation segmentation;
};

// Straight sides, corners rounded off, or curves through the corners.
enum class Curve { polygon = 0, bezier = 1, spline = 2 };

struct Fitting {
  bool just_polys;  // otherwise the photo shows through the shapes
  Curve curve;
  double padding;  // the black gap between two shapes, 0 to 10
};

// Each segment filled with its mean colour.
void fitpoly(Image source, Image destination, const Tracing& tracing, Fitting fitting);

// Each segment's outline glowing in its own colour on near black. A line is two pixels wider than
// `thickness` (1 to 10), so that it outlasts an opening.
void curvecont(Image source, Image destination, const Tracing& tracing, double thickness,
               Curve curve);

// Rough chalk contours of `thickness` (1 to 10) on black, with faint hatching in the light
// segments.
void txtcont(Image source, Image destination, const Tracing& tracing, double thickness,
             Curve curve);

struct PaperCut {
  Curve curve;
  double shadow;   // about how far the shadows reach: 0 none, 5 flat paper, 30 deep layers
  double zoom;     // each piece's size: below 1 they part, above 1 they overlap; 0.5 to 2
  Colour backing;  // the sheet under the pieces, and the light on their cut edges
  Colour shade;    // the shadows
};

// The segments cut from coloured paper and stacked, the small on the large.
void cutpoly(Image source, Image destination, const Tracing& tracing, const PaperCut& cut);

// Each segment hatched with crayon in a direction of its own on white paper, and outlined.
void txt_draw(Image source, Image destination, const Tracing& tracing);

// The texture, with its alpha, bent into each segment so that its rim follows the border, and
// tinted by it. The tolerance rounds the segments off.
void txt_liquify(Image source, Image destination, Image texture, const Tracing& tracing);

}  // namespace quorle::host
