// Where on the face each kind of sticker goes.
#include "host/stickers.h"

#include <cmath>
#include <numbers>

#include "opencv_host/face/placement.h"

namespace quorle::host {
namespace {

using Points = std::vector<cv::Point2d>;

constexpr double farthest = 1e6;
constexpr double largest_scale = 1000;
constexpr double backdrop_scale = 3;
constexpr double forehead_share = 0.5;

// A centre stays this share of the box away from its edges, so that no quarter collapses.
constexpr double least_quarter = 0.1;

cv::Point2d checked(const Call& call, Point point) {
  return {call.clamped("a landmark's x", point.x, -farthest, farthest),
          call.clamped("a landmark's y", point.y, -farthest, farthest)};
}

// The box lies along the face's axes, so each point is turned before it is compared. At a rotation
// of 90 the picture point (10, 20) becomes (20, -10). There must be at least one point.
cv::Rect2d box_around(const Points& points, const FaceAxes& axes) {
  cv::Point2d low = axes.to_face(points.front());
  cv::Point2d high = low;
  for (const cv::Point2d& point : points) {
    const cv::Point2d place = axes.to_face(point);
    low = {std::min(low.x, place.x), std::min(low.y, place.y)};
    high = {std::max(high.x, place.x), std::max(high.y, place.y)};
  }
  return {low, high};
}

cv::Point2d middle_of(const cv::Rect2d& box) { return (box.tl() + box.br()) / 2; }

// A box of that width in the sticker's proportions.
cv::Rect2d box_at(cv::Point2d centre, double width, Image sticker) {
  // The height follows from the width: 100 wide for a 200 by 50 sticker gives halves of 50 and
  // 12.5, a box of 100 by 25.
  const cv::Point2d half(width / 2, width / 2 * get_h(sticker) / get_w(sticker));
  return {centre - half, centre + half};
}

// A region sticker on its way to the face. It starts on the box around its landmarks.
class Region {
 public:
  Region(std::string_view primitive, const RegionFit& fit, std::size_t landmarks)
      : call_(primitive),
        fit_(fit),
        placement_{.axes = FaceAxes(call_.finite("rotation", fit.rotation)),
                   .alpha = call_.clamped("alpha", fit.alpha, 0, 1),
                   .mode = fit.mode} {
    // The openings are cut from fixed positions in the list, so the count has to be right before
    // around_opening indexes it.
    if (fit.landmarks.size() != landmarks)
      call_.fail("it takes ", landmarks, " landmarks, not ", fit.landmarks.size());
    for (const Point point : fit.landmarks) points_.push_back(checked(call_, point));
    set_box(box_around(points_, placement_.axes));
  }

  // Up is towards smaller y, so the top edge moves and the bottom stays. With a share of 0.5, a
  // box from 100 to 300 becomes one from 0 to 300, and its centre goes from 200 to 150.
  Region& raised(double share) {
    const cv::Rect2d& box = placement_.box;
    return set_box({box.x, box.y - share * box.height, box.width, (1 + share) * box.height});
  }

  Region& in_proportions_of(Image sticker) {
    return set_box(box_at(placement_.centre, placement_.box.width, sticker));
  }

  // The opening's outline is `count` of the landmarks, from `first` on.
  Region& around_opening(int first, int count, double cutinner) {
    // The outline stays in picture coordinates, as laid_out tests picture pixels against it; only
    // the centre derived from it is turned to the face's axes.
    placement_.opening.assign(points_.begin() + first, points_.begin() + first + count);
    placement_.cut = call_.clamped("cutinner", cutinner, 0, 1);
    return pull_centre(middle_of(box_around(placement_.opening, placement_.axes)));
  }

  void draw(Image target, Image sticker) {
    // A given extra point replaces any centre that the opening had set. A default one leaves the
    // centre alone.
    if (fit_.extra != Point()) pull_centre(placement_.axes.to_face(checked(call_, fit_.extra)));
    const double scale = call_.clamped("scale", fit_.scale, 0, largest_scale);
    const cv::Point2d centre = placement_.centre;
    cv::Rect2d& box = placement_.box;
    // Scaling is about the sticker's centre, not the box's middle, which keeps the quarters in
    // proportion: 0 to 100 around 30, at a scale of 2, becomes -30 to 170. The opening does not
    // scale along.
    box = {centre + (box.tl() - centre) * scale, centre + (box.br() - centre) * scale};
    draw_sticker(call_, target, sticker, placement_);
  }

 private:
  // Every change of shape puts the centre back in the middle, so a pull of the centre has to come
  // after it.
  Region& set_box(const cv::Rect2d& box) {
    placement_.box = box;
    placement_.centre = middle_of(box);
    return *this;
  }

  // Stretch divides by the distance from the centre to each edge, so neither may vanish. In a box
  // from 0 to 200, a wish for 5 ends at 20 and one for 195 at 180.
  Region& pull_centre(cv::Point2d to) {
    const cv::Rect2d& box = placement_.box;
    const auto within = [](double place, double low, double length) {
      return low + std::clamp(place - low, least_quarter * length, (1 - least_quarter) * length);
    };
    placement_.centre = {within(to.x, box.x, box.width), within(to.y, box.y, box.height)};
    return *this;
  }

  // Declared first because the initialiser of placement_ already calls it.
  Call call_;
  RegionFit fit_;
  StickerPlacement placement_;
  Points points_;
};

// The distance between the two references sets the width: (100, 100) and (160, 180) are 100 apart,
// so a scale of 1.5 gives 150. References that coincide give an empty box, and draw_sticker then
// draws nothing.
void place_at(const Call& call, Image target, Image sticker, const PointFit& fit, double alpha) {
  const FaceAxes axes(call.finite("rotation", fit.rotation));
  const cv::Point2d centre = axes.to_face(checked(call, fit.anchor));
  const double width =
      call.clamped("scale", fit.scale, 0, largest_scale) *
      cv::norm(checked(call, fit.references[1]) - checked(call, fit.references[0]));
  draw_sticker(call, target, sticker,
               {.axes = axes,
                .box = box_at(centre, width, sticker),
                .centre = centre,
                .alpha = call.clamped("alpha", alpha, 0, 1),
                .mode = fit.mode});
}

}  // namespace

double getRotation(Image photo, const std::array<Point, 7>& landmarks) {
  const Call call("getRotation");
  call.read(photo);
  std::array<cv::Point2d, 7> points;
  std::ranges::transform(landmarks, points.begin(), [&](Point p) { return checked(call, p); });
  const auto& [left_eye, right_eye, nose, left_lip, right_lip, left_cheek, right_cheek] = points;

  // Three left-to-right spans are added, so an error in one landmark weighs less and longer spans
  // count for more.
  cv::Point2d right = (right_eye - left_eye) + (right_lip - left_lip) + (right_cheek - left_cheek);
  // The landmarks of a mirrored photo have left and right exchanged.
  if (right.cross(nose - (left_eye + right_eye) / 2) < 0) right = -right;
  // In degrees, as FaceAxes takes them. With y pointing down, a positive angle is clockwise on the
  // picture.
  return std::atan2(right.y, right.x) * 180 / std::numbers::pi;
}

void place_0(Image target, Image sticker, const RegionFit& fit) {
  Region("place_0", fit, 17).raised(forehead_share).draw(target, sticker);
}

void place_11(Image target, Image sticker, const RegionFit& fit) {
  Region("place_11", fit, 8).draw(target, sticker);
}

void place_9(Image target, Image sticker, const RegionFit& fit) {
  Region("place_9", fit, 13).draw(target, sticker);
}

void place_3(Image target, Image sticker, const RegionFit& fit) {
  Region("place_3", fit, 6).in_proportions_of(sticker).draw(target, sticker);
}

void place_4(Image target, Image sticker, const RegionFit& fit) {
  Region("place_4", fit, 6).in_proportions_of(sticker).draw(target, sticker);
}

void place_1(Image target, Image sticker, const RegionFit& fit, double cutinner) {
  Region("place_1", fit, 16).around_opening(10, 6, cutinner).draw(target, sticker);
}

void place_2(Image target, Image sticker, const RegionFit& fit, double cutinner) {
  RegionFit clockwise = fit;
  // This primitive counts its angle the other way round. The sign has to change before Region is
  // built, since the box is measured along the turned axes.
  clockwise.rotation = -fit.rotation;
  Region("place_2", clockwise, 16).around_opening(10, 6, cutinner).draw(target, sticker);
}

void place_10(Image target, Image sticker, const RegionFit& fit, double cutinner) {
  Region("place_10", fit, 40).around_opening(0, 12, cutinner).draw(target, sticker);
}

void place_99(Image target, Image sticker, double alpha, Point left, Point right,
              StickerMode mode) {
  // The backdrop stays level and is centred between the two points, at three times their distance:
  // 50 apart gives a width of 150.
  place_at(Call("place_99"), target, sticker,
           {.rotation = 0,
            .scale = backdrop_scale,
            .anchor = {(left.x + right.x) / 2, (left.y + right.y) / 2},
            .mode = mode,
            .references = {left, right}},
           alpha);
}

void place_sticker_xy(Image target, Image sticker, const PointFit& fit) {
  place_at(Call("place_sticker_xy"), target, sticker, fit, 1);
}

}  // namespace quorle::host
