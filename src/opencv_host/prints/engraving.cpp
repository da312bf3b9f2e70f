#include "host/print.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/prints/inking.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

constexpr double reference_length = 1600;
constexpr double finest_pitch = 2.5;
// The darkness at which the crossing lines set in.
constexpr float shadow = 0.45F;

Inks inks_for(const cv::Scalar& colour) {
  constexpr double palest_ink = 160;
  constexpr double darkest_paper = 225;
  const double in_paper =
      std::clamp((luma_of(colour) - palest_ink) / (darkest_paper - palest_ink), 0.0, 1.0);
  return {.ink = colour * std::pow(1 - in_paper, 2),
          .paper = colour * in_paper + cv::Scalar::all(255 * (1 - in_paper))};
}

// One set of parallel lines.
struct Ruling {
  cv::Point2f normal;
  float pitch;

  // The part of a pixel that lies under lines which are `share` of the pitch wide and have been
  // pushed aside by `bend` pixels.
  QUORLE_INLINE float cover(float x, float y, float bend, float share) const {
    const float distance = pitch * off_centre((x * normal.x + y * normal.y + bend) / pitch);
    const float half = share * pitch / 2;
    const float nearest = within_unit(half - distance + 0.5F) - within_unit(0.5F - half - distance);
    return nearest + within_unit(half - (pitch - distance) + 0.5F);
  }
};

struct Plate {
  Ruling main;
  Ruling crossing;
  float bend_per_level;
};

QUORLE_VECTORISED void engrave_row(Plate plate, const uchar* tones, const float* heights, int width,
                                   float y, float* __restrict cover) {
  for (int x = 0; x < width; ++x) {
    const float dark = 1 - static_cast<float>(tones[x]) / 255;
    const float bend = heights[x] * plate.bend_per_level;
    // The crossing lines take over a part of the darkness, so the two together still match it.
    const float crossing_share = 0.9F * within_unit(dark - shadow);
    const float main_share = (dark - crossing_share) / (1 - crossing_share);
    const auto column = static_cast<float>(x);
    cover[x] = 1 - (1 - plate.main.cover(column, y, bend, main_share)) *
                       (1 - plate.crossing.cover(column, y, bend / 2, crossing_share));
  }
}

}  // namespace

void color_stomp(Image source, Image destination, const Engraving& engraving) {
  const Call call("color_stomp");
  const cv::Mat photo = as_grey(call.read(source));
  const double scale = std::max(0.5, std::max(photo.cols, photo.rows) / reference_length);
  const auto ruling = [&](double length, double angle) {
    const double pitch = std::max(finest_pitch, scale * call.clamped("a length", length, 0, 2000));
    return Ruling{heading_of(angle + 90), static_cast<float>(pitch)};
  };
  const double angle = call.finite("the angle", engraving.angle);
  const double bend = scale * call.clamped("the displacement", engraving.displacev, -2000, 2000);
  const Plate plate{.main = ruling(engraving.length1, angle),
                    .crossing = ruling(engraving.length2, angle + 70),
                    .bend_per_level = static_cast<float>(bend / 255)};

  const Inks inks = inks_for(call.scalar(engraving.colour));
  const cv::Mat tones = gaussian(photo, plate.main.pitch / 8);
  // The further the lines bend, the more gently they must, or they would fold over at the edges.
  const cv::Mat1f heights = gaussian(as_floats(photo), plate.main.pitch / 2 + std::abs(bend) / 4);
  call.write(destination, printed(photo.size(), inks, [&](int y, float* cover) {
               engrave_row(plate, tones.ptr(y), heights[y], photo.cols, static_cast<float>(y),
                           cover);
             }));
}

}  // namespace quorle::host
