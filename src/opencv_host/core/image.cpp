/*
 * Creates, clones, measures and releases images through the handle map of the current run.
 */
#include "host/image.h"

#include "opencv_host/core/call.h"
#include "opencv_host/core/session_state.h"

namespace quorle::host {

Image create_image(Size size) {
  const Call call("create_image");
  const cv::Size whole = call.pixels(size);
  // Only one black row is kept until something needs the full pixels, so a 1920 x 1080 image
  // starts as 1920 pixels.
  return call.add(StoredImage{cv::Mat::zeros(1, whole.width, CV_8UC3), whole.height});
}

Image clone_image(Image image) {
  const Call call("clone_image");
  return call.add(call.stored(image));
}

void del_image(Image image) noexcept {
  if (auto* session = opencv_host::current_session_or_null()) session->run.images.erase(image);
}

double get_w(Image image) { return Call("get_w").stored(image).size().width; }
double get_h(Image image) { return Call("get_h").stored(image).size().height; }

Image next_image() { return Image{opencv_host::current_session().run.next_handle}; }

void del_images_from(Image first) noexcept {
  if (auto* session = opencv_host::current_session_or_null()) {
    auto& images = session->run.images;
    // Handles are given out in rising order, so this drops whatever was added since next_image()
    // returned `first`.
    images.erase(images.lower_bound(first), images.end());
  }
}

}  // namespace quorle::host
