#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

#include <opencv2/core.hpp>

#include "host/error.h"
#include "host/run.h"
#include "opencv_host/core/stored_image.h"

namespace quorle::host {

// One call of a primitive: its way to the image store and the one place where operands are checked,
// so that every failure names the primitive. It belongs to the run's thread; a parallel loop works
// on the matrices alone.
class Call {
 public:
  explicit Call(std::string_view primitive) : primitive_(primitive) {}

  // The image's pixels, continuous and never empty. They may be shared with other images and must
  // not be changed. They stay valid whatever happens to the handle, which is what makes every
  // primitive safe to call in place.
  cv::Mat read(Image image) const;

  // The image's pixels for drawing on, copied first if anyone else holds them. An image with fewer
  // than `channels` channels is widened.
  cv::Mat& edit(Image image, int channels = 1) const;

  // Gives the image new pixels, or makes a new image of them.
  void write(Image image, const cv::Mat& pixels) const;
  Image add(const cv::Mat& pixels) const;

  // The image as it is kept, for a primitive that needs only its form or can do with one row.
  StoredImage& stored(Image image) const;
  Image add(const StoredImage& image) const;

  // Room for a result that `destination` is about to be given, each pixel of which depends only on
  // the same pixel of `operands`: its own pixels, if they have that form and nobody else holds
  // them.
  cv::Mat room_in(Image destination, cv::Size size, int type,
                  std::initializer_list<const cv::Mat*> operands) const;

  // Gives `destination` what `body(in, out)` makes of `pixels` strip by strip, in place if it can.
  void write_mapped(Image destination, const cv::Mat& pixels,
                    const std::function<void(const cv::Mat& in, cv::Mat& out)>& body) const;

  // A size in whole pixels, at least 1 x 1, that is finite, positive and within the budget.
  cv::Size pixels(Size size) const;
  void check_budget(std::string_view what, double width, double height) const;

  // Rounds by the edges, so that rectangles which abut stay so. Far-off coordinates are pulled in
  // until sums of them fit an int. A rectangle without area comes out empty.
  cv::Rect pixels(Rect rect) const;
  cv::Point pixels(Point point) const;

  // Blue, green, red and an opaque alpha, each held within 0 to 255.
  cv::Scalar scalar(Colour colour) const;

  void check_finite(std::initializer_list<double> arguments) const;
  void check_same_size(const cv::Mat& a, const cv::Mat& b) const;
  void check_same_size(cv::Size a, cv::Size b) const;
  void check_offered(Optional primitive) const;

  // Each returns `value`: a finite one, one above 0, and one held within `low` to `high`, for an
  // argument whose effect is complete there.
  double finite(std::string_view name, double value) const;
  double positive(std::string_view name, double value) const;
  double clamped(std::string_view name, double value, double low, double high) const;

  template <typename... Pieces>
  [[noreturn]] void fail(const Pieces&... pieces) const {
    throw Error(concat(primitive_, ": ", pieces...));
  }

 private:
  cv::Mat& slot(Image image) const;

  std::string_view primitive_;
};

}  // namespace quorle::host
