// Removing, rescaling and rounding parts of a picture. All write `destination` in 8-bit colour, at
// the source's size. A mask has that size too, and is white on its area.
#pragma once

#include <string>

#include "host/image.h"

namespace quorle::host {

// Fills the masked area from its surroundings, at every size, with patches of the photo itself,
// coarse to fine, so that its texture and structure carry on into it and no seam shows; near
// patches are preferred, and none is copied into it twice if another will do; near its edge, the
// patches keep to the colours of a smooth guess, so that edges that cross the area carry on; and
// where the filling is smooth, it is laid anew from the steps that its patches show, so that no
// line is left where two copies meet. `radius`, 1 to 20, is how far the smooth guesses look
// (Telea's fast marching method, 2004): the one about the area, those of other parts of the area
// while one is filled, and those of what no whole patch of the photo can fill. A mask that leaves
// no surroundings changes nothing. The same on any number of threads.
void inpaint(Image source, Image mask, Image destination, double radius);

struct Placing {
  // The move to the right and down, in half widths and half heights of the picture, -1 to 1.
  double offx;
  double offy;
  // The size factor, above 0; complete at 20.
  double zoom;
};

// Lifts the masked area out, fills the gap, and sets it back scaled about its centre and moved,
// with a feathered edge. An area that shrinks stays on an edge of the picture that cuts it off.
void area_resizer(Image source, Image destination, Image mask, Placing placing);

struct HeadResize {
  // The folder and the name of an OpenCV cascade file that finds faces.
  std::string folder;
  std::string cascade;
  // The head's box, in widths and heights of the face's and from its top-left corner.
  Rect head;
  // Two size factors, 0.5 to 2, that multiply: both grow the head about the chin, so that it stays
  // on its neck.
  double zoom;
  double enlargement;
};

// Rescales the head of the face that is found most surely, cut out along its outline with a
// feathered edge; what a smaller head uncovers is filled from its surroundings. With no face the
// picture stays as it is; a cascade that cannot be read fails.
void head_resize(Image source, Image destination, const HeadResize& settings);

// Maps the whole picture into a disc on `ground`, by Fong's elliptical grid mapping; the middle
// keeps its proportions. At a zoom of 1 and no offsets the disc is central and spans the shorter
// side.
void square_to_circle(Image source, Image destination, Colour ground, Placing placing);

}  // namespace quorle::host
