// Copying, cutting, scaling and repeating.
#pragma once

#include "host/image.h"

namespace quorle::host {

// Draws the part `from` of `source` on `destination` at `to`. An empty rectangle copies nothing,
// and a copy within one image reads the pixels as they were before it.
void copyTo(Image source, Image destination, Rect from, Point to);

// Writes the window, always at the size asked for: where it reaches outside, the source is
// mirrored.
void trim(Image source, Image destination, Rect window);

// Writes the source at a new size: area averaging when it shrinks, cubic when it grows. Four
// channels are weighted by alpha, so that sprites get no dark fringe.
void resize(Image source, Image destination, Size size);

// The values of these three are OpenCV's codes.
enum class Interpolation { nearest = 0, linear = 1, cubic = 2 };
enum class Flip { top_bottom = 0, left_right = 1 };
enum class Border { replicate = 1, reflect = 2, wrap = 3 };

void resize_interp(Image source, Image destination, Size size, Interpolation interpolation);

void flip(Image source, Image destination, Flip direction);

struct Margins {
  double top = 0;
  double bottom = 0;
  double left = 0;
  double right = 0;
};

// Draws the part `from` of `source`, extended by `margins` that `border` fills, on the part `to` of
// `destination`.
void copyMakeBorder(Image source, Image destination, Rect from, Rect to, Margins margins,
                    Border border);

enum class Repeat { plain, mirrored };
enum class Cover { whole, border };

// Writes `size` covered with copies of `source` from the top-left corner; `mirrored` flips the odd
// columns of copies left-right and the odd rows top-bottom. `Cover::border` draws only the
// outermost ring of copies and keeps what `destination` holds inside it.
void tile(Image source, Image destination, Size size, Repeat repeat, Cover cover = Cover::whole);

// Writes the box around the pixels whose alpha is not 0, widened by `margin` as far as the image
// reaches. An image with no such pixel, or with no alpha, is kept whole.
void autocrop(Image source, Image destination, double margin);

}  // namespace quorle::host
