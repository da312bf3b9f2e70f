/*
 * Keeps the current tile in the thread's session and turns it into the whole picture's rectangle
 * as seen from an image.
 */
#include "opencv_host/core/whole_picture.h"

#include "host/tile.h"
#include "opencv_host/core/session_state.h"

namespace quorle::host {

void set_tile(std::optional<Tile> tile) noexcept {
  if (auto* session = opencv_host::current_session_or_null()) session->run.tile = tile;
}

cv::Rect whole_picture(cv::Size image) {
  const auto* session = opencv_host::current_session_or_null();
  if (session == nullptr || !session->run.tile) return {{}, image};
  const auto [place, whole] = *session->run.tile;
  if (image != cv::Size(cvRound(place.width), cvRound(place.height))) return {{}, image};
  // For a tile at x = 100, the whole picture starts at -100.
  return {-cvRound(place.x), -cvRound(place.y), cvRound(whole.width), cvRound(whole.height)};
}

}  // namespace quorle::host
