// The two layers of the sample picture. Its plane has the origin between the sitter's eyes.
#pragma once

#include "cli/stand_ins/easel.h"

namespace quorle::cli {

inline const cv::Rect2f sample_view(-400, -240, 800, 600);

void draw_landscape(Easel& easel);
void draw_sitter(Easel& easel);

// The sitter's face, drawn through its 68 landmarks.
void draw_face(Easel& easel);
Path face_landmarks();

}  // namespace quorle::cli
