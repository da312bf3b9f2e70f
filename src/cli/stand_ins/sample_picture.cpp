/*
 * Renders the drawn portrait, its subject mask and its landmarks from one shared plane, so that
 * the three match at any size.
 */
#include "cli/stand_ins/sample_picture.h"

#include "cli/stand_ins/sample/drawing.h"
#include "host/error.h"
#include "opencv_host/core/forms.h"

namespace quorle::cli {

cv::Mat sample_picture(cv::Size size) {
  Easel easel(sample_view);
  draw_landscape(easel);
  draw_sitter(easel);
  return host::as_colour(easel.picture(size));
}

// Without the landscape, the picture's fourth channel holds what the sitter covers.
cv::Mat sample_mask(cv::Size size) {
  Easel easel(sample_view);
  draw_sitter(easel);
  cv::Mat mask;
  cv::extractChannel(easel.picture(size), mask, 3);
  return mask;
}

// The origin between the eyes becomes 400 / 800 and 240 / 600, so 0.5,0.4 at the default size.
std::string sample_landmarks(cv::Size2f size) {
  std::string list;
  for (const cv::Point2f& landmark : face_landmarks()) {
    const cv::Point2f place = landmark - sample_view.tl();
    list += concat(list.empty() ? "" : ",", place.x / sample_view.width * size.width, ",",
                   place.y / sample_view.height * size.height);
  }
  return list;
}

}  // namespace quorle::cli
