// Mending the steps that a filling of copied patches leaves where two copies meet in the hole, or
// where the filling meets the rim.
#pragma once

#include <opencv2/core/mat.hpp>

#include "opencv_host/retouch/patch_field.h"

namespace quorle::host::completion {

// Sets the pixels of `hole` in `picture` (blue, green, red and 0) anew, so that the differences
// between neighbours come as near as they can to the `gradients` that the patches voted for, while
// the pixels about the hole stay as they are: a Poisson equation (Perez, Gangnet and Blake, 2003),
// solved for the change by multigrid. A step that no patch shows, a seam, is spread smoothly over
// the hole. Where the voted steps are strong the filling keeps its own, as their small errors
// would add up to blotches; and where the filling misses the rim by more than `most_mismatch`
// levels, it has put an edge elsewhere, and it is left to differ there. The gradients are let go
// as soon as they are read, since the solving needs as much memory again.
void mend_seams(cv::Mat4b& picture, const cv::Mat1b& hole, Gradients gradients,
                float most_mismatch);

}  // namespace quorle::host::completion
