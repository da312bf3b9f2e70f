#pragma once

#include "host/image.h"

namespace quorle::host {

// All the state of a growing drawing. The caller makes the last five as copies of the picture, the
// last two in grey, and leaves them alone between calls.
struct DrawingBuffers {
  Image picture;     // what the outlines are taken from; never changed
  Image background;  // the paper, of any size; the first call stretches it to the picture's
  Image untouched;   // the colours that the drawing ends on; never changed
  Image draft;       // the drawing so far
  Image outer;       // becomes the finished outlines
  Image edges;       // becomes the steps that each pixel still waits for outline, shade and colour
  Image grey;        // becomes the finished shading
};

// Advances a drawing by `steps`: outlines first, the longest leading, then pencil shading from the
// darkest parts on, then colour in broad strokes. Returns the steps still to do, 240 at most; at 0
// the draft is the picture.
int ptl(const DrawingBuffers& buffers, int steps);

}  // namespace quorle::host
