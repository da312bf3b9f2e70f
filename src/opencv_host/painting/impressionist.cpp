#include <numbers>

#include "host/brushwork.h"
#include "opencv_host/analysis/flow_field.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/painting/brushes.h"
#include "opencv_host/painting/dab_layer.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

constexpr std::uint32_t variants = 4;
constexpr float shortest_dab = 4;

// The first coat covers everything; each later one has smaller dabs and mends what is most wrong.
struct Coat {
  float size;
  float tolerance;
};
constexpr Coat coats[] = {{1, 0}, {0.6F, 34}, {0.33F, 46}};

// How far the colours are broken, in levels.
float stray_of(Brush brush) { return brush == Brush::dab ? 20 : 11; }

// Half the angle of the hue, so that the colour circle turns a dab once.
float half_hue(cv::Vec3f colour) {
  return std::atan2(std::numbers::sqrt3_v<float> * (colour[1] - colour[0]),
                    2 * colour[2] - colour[1] - colour[0]) /
         2;
}

std::function<cv::Point2f(cv::Point2f)> direction_by(OrientType type, const cv::Mat& photo,
                                                     float size) {
  const cv::Point2f centre = cv::Point2f(cv::Point(photo.cols - 1, photo.rows - 1)) / 2;
  const auto along = [](FlowField field) {
    return [field = std::move(field)](cv::Point2f at) { return field.tangent_at(at); };
  };
  switch (type) {
    case OrientType::value:
      return [tones = Thumbnail(photo, size / 4)](cv::Point2f at) {
        return heading(tones.tone_at(at) / 255 * std::numbers::pi_v<float>);
      };
    case OrientType::hue:
      return [colours = Thumbnail(photo, size / 4)](cv::Point2f at) {
        return heading(half_hue(colours.colour_at(at)));
      };
    case OrientType::radius: return [=](cv::Point2f at) { return quarter_turn(unit(at - centre)); };
    case OrientType::radial: return [=](cv::Point2f at) { return unit(at - centre); };
    case OrientType::adaptive: return along(FlowField(photo, std::max(size / 4, 4.0F), 0.3F));
    default: return along(FlowField(photo, std::max(size / 2, 8.0F), 8));
  }
}

}  // namespace

void impressionist(Image source, Image destination, Dabs dabs) {
  const Call call("impressionist");
  const cv::Mat photo = as_colour(call.read(source));
  const auto size = static_cast<float>(call.clamped("the size", dabs.size, shortest_dab, 2000));
  const auto density = static_cast<float>(call.clamped("the density", dabs.density, 0, 400));
  std::vector<Sprite> strokes;
  for (std::uint32_t variant = 0; variant < variants; ++variant) {
    strokes.emplace_back(brush_stroke(dabs.preset, variant));
  }
  const auto direction = direction_by(dabs.orienttype.value_or(OrientType::flowing), photo, size);
  const auto add = [&](const Dab& dab, Marks& marks) {
    marks.stamp(strokes[dab.key % variants], dab.placement, {dab.colour}, Tint::shaded);
  };

  // What the dabs leave bare shows a thin wash of the same colours.
  cv::Mat canvas = gaussian(photo, size / 5);
  std::uint32_t seed = 0;
  for (const Coat coat : coats) {
    if (size * coat.size < shortest_dab) break;
    const DabLayer layer{.dab = strokes[0].size_within(size * coat.size),
                         .coats = 1.2F + 0.8F * std::sqrt(density),
                         .tolerance = coat.tolerance,
                         .scatter = 0.25F,
                         .turn = 0.35F,
                         .stray = stray_of(dabs.preset),
                         .seed = seed++};
    paint_layer(photo, canvas, layer, direction, add);
  }
  call.write(destination, canvas);
}

}  // namespace quorle::host
