#include "opencv_host/face/placement.h"

#include <cmath>
#include <numbers>

#include <opencv2/imgproc.hpp>

#include "opencv_host/basic/resize.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/forms.h"

namespace quorle::host {
namespace {

// Below this many pixels a sticker has nothing to show.
constexpr double least_extent = 0.25;

// The pixels of the target that the sticker may touch.
cv::Rect footprint(const Call& call, const StickerPlacement& placement, cv::Size target) {
  const cv::Rect2d& box = placement.box;
  cv::Point2d low(target.width, target.height);
  cv::Point2d high(0, 0);
  for (const double x : {box.x, box.br().x}) {
    for (const double y : {box.y, box.br().y}) {
      const cv::Point2d corner = placement.axes.to_picture({x, y});
      low = {std::min(low.x, corner.x - 1), std::min(low.y, corner.y - 1)};
      high = {std::max(high.x, corner.x + 1), std::max(high.y, corner.y + 1)};
    }
  }
  return call.pixels(Rect{low.x, low.y, high.x - low.x, high.y - low.y}) & cv::Rect({}, target);
}

// Shrunk to the size at which it will show, so that it does not alias, and weighted by alpha.
cv::Mat prepared(const cv::Mat& sticker, cv::Size2d shown) {
  const cv::Size size(cvCeil(std::min<double>(shown.width, sticker.cols)),
                      cvCeil(std::min<double>(shown.height, sticker.rows)));
  cv::Mat weighted;
  cv::cvtColor(resized(with_channels(as_bytes(sticker), 4), size), weighted, cv::COLOR_RGBA2mRGBA);
  return weighted;
}

// One axis of the box: from a place on the face to a place on the sticker.
struct Stretch {
  double low;
  double centre;
  double high;
  int pixels;

  float operator()(double place) const {
    const double half = place < centre ? centre - low : high - centre;
    const double share = std::clamp((place - centre) / half, -2.0, 2.0);
    return static_cast<float>((1 + share) * pixels / 2 - 0.5);
  }

  // The share of a pixel at that place which lies within the box.
  double cover(double place) const {
    return std::clamp(std::min(place - low, high - place) + 0.5, 0.0, 1.0);
  }
};

// The share of a pixel that lies within the opening.
double within(const std::vector<cv::Point2f>& opening, cv::Point2d pixel) {
  return std::clamp(cv::pointPolygonTest(opening, pixel, true) + 0.5, 0.0, 1.0);
}

// The sticker as it lies on `area` of the target, with straight alpha.
cv::Mat laid_out(const cv::Mat& sticker, const StickerPlacement& placement, cv::Rect area) {
  const cv::Rect2d& box = placement.box;
  const Stretch across{box.x, placement.centre.x, box.br().x, sticker.cols};
  const Stretch down{box.y, placement.centre.y, box.br().y, sticker.rows};
  const std::vector<cv::Point2f> opening(placement.opening.begin(), placement.opening.end());
  const cv::Rect2d near_opening =
      opening.empty() ? cv::Rect() : cv::boundingRect(opening) + cv::Size(2, 2) - cv::Point(1, 1);

  cv::Mat result(area.size(), CV_8UC4);
  for_each_strip(area.height, [&](cv::Range rows) {
    cv::Mat_<cv::Point2f> places(rows.size(), area.width);
    cv::Mat_<float> opacity(places.size());
    for (int y = 0; y < places.rows; ++y) {
      for (int x = 0; x < places.cols; ++x) {
        const cv::Point2d pixel(area.x + x + 0.5, area.y + rows.start + y + 0.5);
        const cv::Point2d place = placement.axes.to_face(pixel);
        const double cut =
            near_opening.contains(pixel) ? placement.cut * within(opening, pixel) : 0;
        places(y, x) = {across(place.x), down(place.y)};
        opacity(y, x) = static_cast<float>(placement.alpha * across.cover(place.x) *
                                           down.cover(place.y) * (1 - cut));
      }
    }
    cv::Mat weighted;
    cv::remap(sticker, weighted, places, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    cv::Mat strip = result.rowRange(rows);
    cv::cvtColor(weighted, strip, cv::COLOR_mRGBA2RGBA);
    for (std::size_t i = 0; i < strip.total(); ++i) {
      uchar& alpha = strip.data[4 * i + 3];
      alpha = to_byte(static_cast<float>(alpha) * opacity[0][i]);
    }
  });
  return result;
}

}  // namespace

FaceAxes::FaceAxes(double degrees) {
  const double angle = std::fmod(degrees, 360) * std::numbers::pi / 180;
  right_ = {std::cos(angle), std::sin(angle)};
}

void draw_sticker(const Call& call, Image target, Image sticker,
                  const StickerPlacement& placement) {
  const cv::Mat pixels = call.read(sticker);
  const cv::Rect area = footprint(call, placement, call.read(target).size());
  if (area.empty() || std::min(placement.box.width, placement.box.height) < least_extent) return;

  const Image layer = call.add(laid_out(prepared(pixels, placement.box.size()), placement, area));
  if (placement.mode) {
    const Image under = call.add(copy_of(as_colour(call.read(target)(area))));
    blend(layer, under, layer, *placement.mode);
  }
  overlayTo(layer, target, rect_of(size_of(layer)), {1.0 * area.x, 1.0 * area.y});
  del_images_from(layer);
}

}  // namespace quorle::host
