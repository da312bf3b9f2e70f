// Fitting the photo under a frame picture.
#pragma once

#include "host/image.h"

namespace quorle::compositions {

// Scales `picture` to fill `frame`, times `zoom`, and cuts it to the frame's size; `offsetx` and
// `offsety` move the cut, in percent of the spare size. Writes it to `result` under the frame.
void frame_internal(Image picture, Image frame, Image result);

// A new image: `picture` under the frame "res1".
Image framed_copy(Image picture);

}  // namespace quorle::compositions
