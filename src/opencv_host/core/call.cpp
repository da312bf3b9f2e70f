/*
 * Turns the handles and loose numbers that a primitive is given into matrices and whole-pixel
 * geometry, or throws an error that carries the primitive's name. Lookups go through stored(),
 * which searches the image map of the current run; slot() builds on it for callers that need every
 * row. Pixels are shared by reference count, so edit() and room_in() consult that count before
 * they offer memory for writing, and write() and add() put results into the map.
 */
#include "opencv_host/core/call.h"

#include <algorithm>
#include <cmath>

#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/core/session_state.h"

namespace quorle::host {
namespace {

using opencv_host::current_session;

// Halves round up. The nudge keeps i x step + step and (i + 1) x step on one side of a half.
double nearest(double value) { return std::floor(value + 0.5 + 1e-6); }

// The clamp keeps the cast within an int, and two clamped values differ by at most 2^29, so a
// width taken from them fits too. NaN would pass through, so callers check for it first.
int nearest_coordinate(double value) {
  constexpr double far = 1 << 28;
  return static_cast<int>(std::clamp(nearest(value), -far, far));
}

// A view into a larger matrix would let OpenCV's filters read past its edges, and memory that the
// matrix does not own has no count of its holders.
cv::Mat self_contained(const cv::Mat& pixels) {
  const bool whole = pixels.u != nullptr && pixels.isContinuous() && !pixels.isSubmatrix();
  return whole ? pixels : copy_of(pixels);
}

// Adding nothing is OpenCV's atomic read; a run on another thread may hold the same asset.
int holders(const cv::Mat& pixels) { return CV_XADD(&pixels.u->refcount, 0); }

}  // namespace

StoredImage& Call::stored(Image image) const {
  auto& images = current_session().run.images;
  const auto found = images.find(image);
  if (found == images.end()) {
    fail("image ", static_cast<std::int64_t>(image), " was released or never made");
  }
  return found->second;
}

cv::Mat& Call::slot(Image image) const {
  StoredImage& held = stored(image);
  // The rows are stored back, so later calls find them ready. stacked() makes a new matrix, which
  // leaves a clone that shares the single row as it was.
  if (held.one_row_for_all()) held.pixels = stacked(held.pixels, held.height);
  return held.pixels;
}

cv::Mat Call::read(Image image) const { return slot(image); }

cv::Mat& Call::edit(Image image, int channels) const {
  cv::Mat& held = slot(image);
  // Widening comes first because it yields a matrix that only the store holds, so the test below
  // then makes no second copy.
  if (held.channels() < channels) held = with_channels(held, channels);
  if (holders(held) > 1) held = copy_of(held);
  return held;
}

void Call::write(Image image, const cv::Mat& pixels) const {
  stored(image) = {self_contained(pixels), pixels.rows};
}

Image Call::add(const cv::Mat& pixels) const {
  return add(StoredImage{self_contained(pixels), pixels.rows});
}

Image Call::add(const StoredImage& image) const {
  auto& run = current_session().run;
  const Image handle{run.next_handle++};
  run.images.emplace(handle, image);
  return handle;
}

cv::Mat Call::room_in(Image destination, cv::Size size, int type,
                      std::initializer_list<const cv::Mat*> operands) const {
  const cv::Mat& held = stored(destination).pixels;
  // The store holds one reference, and each operand on the same memory another. For an image
  // blended onto itself two operands match and 3 holders are expected; a clone makes it 4, and a
  // new matrix is returned. Each operand must be a separate header, since one listed twice would
  // count double and could hide another holder.
  const auto ours = 1 + std::ranges::count(operands, held.u, &cv::Mat::u);
  if (held.size() == size && held.type() == type && holders(held) == ours) return held;
  return cv::Mat(size, type);
}

void Call::write_mapped(Image destination, const cv::Mat& pixels,
                        const std::function<void(const cv::Mat& in, cv::Mat& out)>& body) const {
  const cv::Mat result = room_in(destination, pixels.size(), pixels.type(), {&pixels});
  for_each_strip(pixels.rows, [&](cv::Range rows) {
    // The body must fill the memory of this header and not give it new memory, or its strip never
    // reaches the result.
    cv::Mat out = result.rowRange(rows);
    body(pixels.rowRange(rows), out);
  });
  write(destination, result);
}

cv::Size Call::pixels(Size size) const {
  check_finite({size.width, size.height});
  if (size.width <= 0 || size.height <= 0) {
    fail("a size of ", size.width, " x ", size.height, " has no pixels");
  }
  const double width = std::max(1.0, nearest(size.width));
  const double height = std::max(1.0, nearest(size.height));
  // Comes before the casts, so that a huge size fails here instead of overflowing an int.
  check_budget("an image", width, height);
  return {static_cast<int>(width), static_cast<int>(height)};
}

void Call::check_budget(std::string_view what, double width, double height) const {
  const std::int64_t budget = current_session().application.pixel_budget;
  if (width * height > static_cast<double>(budget)) {
    fail(what, " of ", width, " x ", height, " is over the pixel budget of ", budget);
  }
  if (std::max(width, height) > opencv_host::longest_side) {
    fail(what, " of ", width, " x ", height, " is over the pixel budget of ",
         opencv_host::longest_side, " a side");
  }
}

cv::Point Call::pixels(Point point) const {
  check_finite({point.x, point.y});
  return {nearest_coordinate(point.x), nearest_coordinate(point.y)};
}

cv::Rect Call::pixels(Rect rect) const {
  const cv::Point first = pixels(rect.origin());
  // With x 0.4 and width 1.2, the edges 0.4 and 1.6 round to 0 and 2, so the result is 2 wide
  // although 1.2 alone would round to 1.
  const cv::Point end = pixels(Point{rect.x + rect.width, rect.y + rect.height});
  return {first.x, first.y, std::max(0, end.x - first.x), std::max(0, end.y - first.y)};
}

cv::Scalar Call::scalar(Colour colour) const {
  return {clamped("blue", colour.blue, 0, 255), clamped("green", colour.green, 0, 255),
          clamped("red", colour.red, 0, 255), 255};
}

void Call::check_finite(std::initializer_list<double> arguments) const {
  for (const double argument : arguments) finite("an argument", argument);
}

void Call::check_same_size(const cv::Mat& a, const cv::Mat& b) const {
  check_same_size(a.size(), b.size());
}

void Call::check_same_size(cv::Size a, cv::Size b) const {
  if (a != b) {
    fail("the images differ in size: ", a.width, " x ", a.height, " and ", b.width, " x ",
         b.height);
  }
}

void Call::check_offered(Optional primitive) const {
  if (!offers(primitive)) fail("this host does not offer the primitive");
}

double Call::finite(std::string_view name, double value) const {
  if (!std::isfinite(value)) fail(name, " is not finite");
  return value;
}

double Call::positive(std::string_view name, double value) const {
  if (finite(name, value) <= 0) fail(name, " must be above 0, not ", value);
  return value;
}

double Call::clamped(std::string_view name, double value, double low, double high) const {
  // finite() goes first because std::clamp hands NaN back unchanged.
  return std::clamp(finite(name, value), low, high);
}

}  // namespace quorle::host
