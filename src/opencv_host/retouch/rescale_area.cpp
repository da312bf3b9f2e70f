#include <cmath>

#include <opencv2/imgproc.hpp>

#include "host/retouch.h"
#include "opencv_host/basic/morphology.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/face/detection.h"
#include "opencv_host/retouch/head_outline.h"
#include "opencv_host/retouch/inpaint.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

constexpr int fill_radius = 5;

// Takes a position p to p x zoom + shift. Positions count from the picture's corner.
struct Move {
  double zoom;
  cv::Point2d shift;

  static Move about(cv::Point2d anchor, double zoom) { return {zoom, anchor * (1 - zoom)}; }
  Move then(const Move& next) const { return {zoom * next.zoom, next(shift)}; }
  cv::Point2d operator()(cv::Point2d point) const { return point * zoom + shift; }
  bool stays() const { return zoom == 1 && shift == cv::Point2d(); }
};

double zoom_factor(const Call& call, std::string_view name, double zoom) {
  return std::clamp(call.positive(name, zoom), 0.01, 20.0);
}

// One row of colour pixels from `base` at share 0 to `top` at share 255, into `out`.
QUORLE_VECTORISED void mix_row(uchar* out, const uchar* base, const uchar* top, const uchar* share,
                               int width) {
  for (int x = 0; x < width; ++x) {
    for (int c = 0; c < 3; ++c)
      out[3 * x + c] = mix_bytes(base[3 * x + c], top[3 * x + c], share[x]);
  }
}

// Draws the part of the photo that `weights` picks out on `canvas`, moved.
void set_down(const cv::Mat& photo, const cv::Mat& weights, const Move& move, cv::Mat& canvas) {
  const cv::Rect box = cv::boundingRect(weights);
  const cv::Rect target =
      cv::Rect(cv::Point(move(box.tl())), cv::Point(move(box.br()))) & cv::Rect({}, canvas.size());
  if (target.empty()) return;
  const double against_aliasing = move.zoom < 1 ? 0.4 * (1 / move.zoom - 1) : 0;
  const cv::Mat colours = gaussian(photo, against_aliasing);
  const cv::Mat shares = gaussian(weights, against_aliasing);

  for_each_strip(target.height, [&](cv::Range rows) {
    cv::Mat3b strip = canvas(target).rowRange(rows);
    const cv::Point2d centre(0.5, 0.5);
    const cv::Point2d first(target.x, target.y + rows.start);
    const cv::Point2d from = (first + centre - move.shift) / move.zoom - centre;
    const cv::Matx23d backwards(1 / move.zoom, 0, from.x, 0, 1 / move.zoom, from.y);
    const auto moved = [&](const cv::Mat& pixels) {
      cv::Mat part;
      cv::warpAffine(pixels, part, backwards, strip.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                     cv::BORDER_REPLICATE);
      return part;
    };
    const cv::Mat3b top = moved(colours);
    const cv::Mat1b share = moved(shares);
    for (int y = 0; y < strip.rows; ++y)
      mix_row(strip.ptr(y), strip.ptr(y), top.ptr(y), share.ptr(y), strip.cols);
  });
}

// Along one axis, the point of an area that stays put. Where the picture's edge cuts the area off,
// shrinking must not pull the cut into view.
double anchor_of(int start, int end, int length, double zoom) {
  const bool cut_at_start = start == 0;
  const bool cut_at_end = end == length;
  if (zoom < 1 && cut_at_start != cut_at_end) return cut_at_start ? start : end;
  return (start + end) / 2.0;
}

// The photo with the head filled from what lies about it, for a smaller head to be laid on. The gap
// is cut wider for stray hair, but not down by the jaw, where the collar would then run up into it.
// Beside the head it is filled from the ground rather than from the collar and the shoulders under
// the head, which do not carry on upwards; under the chin, the neck carries on.
cv::Mat without_head(const cv::Mat& photo, const cv::Mat& weights, const Outline& outline) {
  if (cv::countNonZero(weights) == 0) return copy_of(photo);
  const auto row = [&](double y) { return std::clamp(cvRound(y), 0, photo.rows); };
  const auto cut = [&](cv::Mat mask, double left, int top, double width, int value) {
    mask(cv::Rect(cvRound(left), top, cvRound(width), photo.rows) & cv::Rect({}, photo.size()))
        .setTo(value);
  };
  cv::Mat gap = weights > 0;
  const cv::Mat upper = gap.rowRange(0, row(outline.centre.y));
  dilated(upper, Element::circle, cvRound(0.2 * outline.half.x)).copyTo(upper);

  const int jaw = row(outline.centre.y + outline.half.y / 2);
  cv::Mat ground(photo.size(), CV_8U, cv::Scalar(255));
  cut(ground, outline.centre.x - 2 * outline.half.x, jaw, 4 * outline.half.x, 0);
  cv::Mat neck(photo.size(), CV_8U, cv::Scalar(0));
  cut(neck, outline.centre.x - 0.4 * outline.half.x, jaw, 0.8 * outline.half.x, 255);

  // Filled from the ground alone, and with the neck as well, the one fading into the other.
  const cv::Mat3b beside = inpainted(photo, gap, fill_radius, ground);
  const cv::Mat3b under = inpainted(photo, gap, fill_radius, ground | neck);
  const cv::Mat1b share = gaussian(neck, 0.15 * outline.half.x);
  cv::Mat3b result = copy_of(photo);
  for_each_row(photo.rows, [&](int y) {
    mix_row(result.ptr(y), beside.ptr(y), under.ptr(y), share.ptr(y), photo.cols);
  });
  return result;
}

}  // namespace

void area_resizer(Image source, Image destination, Image mask, Placing placing) {
  const Call call("area_resizer");
  const cv::Mat photo = as_colour(call.read(source));
  const cv::Mat weights = as_grey(call.read(mask));
  call.check_same_size(photo, weights);
  const cv::Mat area = weights > 127;
  const cv::Rect box = cv::boundingRect(area);
  const double zoom = zoom_factor(call, "the zoom", placing.zoom);
  Move move = Move::about({anchor_of(box.x, box.br().x, photo.cols, zoom),
                           anchor_of(box.y, box.br().y, photo.rows, zoom)},
                          zoom);
  move.shift += cv::Point2d(call.clamped("an offset", placing.offx, -1, 1) * photo.cols / 2,
                            call.clamped("an offset", placing.offy, -1, 1) * photo.rows / 2);
  if (box.empty() || move.stays()) return call.write(destination, photo);

  // No mask is exact: the gap is cut wider, or the subject's rim would colour its filling.
  const double feather = std::max(1.0, std::max(photo.cols, photo.rows) / 600.0);
  cv::Mat result =
      inpainted(photo, dilated(area, Element::square, cvRound(3 * feather)), fill_radius);
  set_down(photo, gaussian(weights, feather), move, result);
  call.write(destination, result);
}

void head_resize(Image source, Image destination, const HeadResize& settings) {
  const Call call("head_resize");
  const cv::Mat photo = as_colour(call.read(source));
  const double zoom = zoom_factor(call, "the zoom", settings.zoom);
  const double enlargement = zoom_factor(call, "the enlargement", settings.enlargement);
  const auto share = [&](double value, double low) {
    return call.clamped("the head", value, low, 10);
  };
  const cv::Rect2d shares(share(settings.head.x, -10), share(settings.head.y, -10),
                          share(settings.head.width, 0.1), share(settings.head.height, 0.1));
  const auto face =
      find_face(call, photo, std::filesystem::path(settings.folder) / settings.cascade);
  if (!face) return call.write(destination, photo);

  const cv::Rect2d head(face->x + shares.x * face->width, face->y + shares.y * face->height,
                        shares.width * face->width, shares.height * face->height);
  const Outline outline(head);
  // Both factors hold the chin in place, so that the head stays on its neck and off the collar.
  const Move move = Move::about(outline.chin(), enlargement * zoom);
  if (move.stays()) return call.write(destination, photo);

  const cv::Mat weights = head_weights(photo, outline);
  if (move.zoom < 1) {
    cv::Mat result = without_head(photo, weights, outline);
    set_down(photo, weights, move, result);
    return call.write(destination, result);
  }
  // A head that grows leaves some of the old one showing, by the jaw and the ears: the grown
  // picture is laid over that too.
  cv::Mat old_place;
  const cv::Matx23d forwards(move.zoom, 0, move.shift.x, 0, move.zoom, move.shift.y);
  cv::warpAffine(weights, old_place, forwards, weights.size(),
                 cv::INTER_LINEAR | cv::WARP_INVERSE_MAP);
  cv::Mat result = copy_of(photo);
  set_down(photo, cv::max(weights, old_place), move, result);
  call.write(destination, result);
}

}  // namespace quorle::host
