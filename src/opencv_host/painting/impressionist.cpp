#include <map>
#include <mutex>
#include <numbers>

#include "host/brushwork.h"
#include "opencv_host/analysis/flow_field.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/painting/brushes.h"
#include "opencv_host/painting/dab_layer.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

constexpr std::uint32_t variants = 4;
// Below these, in units and in pixels, a dab no longer reads as one.
constexpr float smallest_size = 8;
constexpr float shortest_dab = 4;

// The first coat covers everything; each later one has smaller dabs and mends what is most wrong.
struct Coat {
  float size;
  float tolerance;
};
constexpr Coat coats[] = {{1, 0}, {0.55F, 24}, {0.3F, 26}, {0.17F, 30}};

// How each brush is used.
struct Manner {
  float stray;     // how far the colours are broken, in levels
  float daylight;  // how much violet takes the place of black, from 0 to 1
  float ground;    // how much pale ground shows through the wash under the dabs, from 0 to 1
};

Manner manner_of(Brush brush) {
  switch (brush) {
    case Brush::dab: return {.stray = 32, .daylight = 1, .ground = 0.3F};
    case Brush::chalk: return {.stray = 22, .daylight = 0.6F, .ground = 0.25F};
    default: return {.stray = 15, .daylight = 0, .ground = 0};
  }
}

// Every colour moved `share` of the way to `towards`, channel by channel. As each channel is mixed
// by itself, the transform of the 256 levels makes a table that does the same to every pixel.
cv::Mat veiled(const cv::Mat& pixels, cv::Vec3f towards, cv::Vec3f share) {
  cv::Matx34f mixing;
  for (int c = 0; c < 3; ++c) {
    mixing(c, c) = 1 - share[c];
    mixing(c, 3) = towards[c] * share[c];
  }
  cv::Mat levels(1, 256, CV_8UC3);
  for (int level = 0; level < 256; ++level) {
    levels.at<cv::Vec3b>(level) = cv::Vec3b::all(static_cast<std::uint8_t>(level));
  }
  cv::Mat3b table;
  cv::transform(levels, table, mixing);
  cv::Mat result(pixels.size(), CV_8UC3);
  for_each_row(pixels.rows, [&](int y) {
    // Local copies: a byte that is written could otherwise be any of them.
    const std::uint8_t* const entries = table.ptr<std::uint8_t>();
    const int end = 3 * pixels.cols;
    const std::uint8_t* in = pixels.ptr<std::uint8_t>(y);
    std::uint8_t* out = result.ptr<std::uint8_t>(y);
    for (int i = 0; i < end; i += 3) {
      out[i] = entries[3 * in[i]];
      out[i + 1] = entries[(3 * in[i + 1]) + 1];
      out[i + 2] = entries[(3 * in[i + 2]) + 2];
    }
  });
  return result;
}

// Half the angle of the hue, so that the colour circle turns a dab once.
float half_hue(cv::Vec3f colour) {
  return std::atan2(std::numbers::sqrt3_v<float> * (colour[1] - colour[0]),
                    2 * colour[2] - colour[1] - colour[0]) /
         2;
}

std::function<cv::Point2f(cv::Point2f)> direction_by(OrientType type, const cv::Mat& photo,
                                                     float size) {
  const cv::Rect whole = whole_picture(photo.size());
  const cv::Point2f centre = cv::Point2f(whole.tl() + whole.br() - cv::Point(1, 1)) / 2;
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

// A brush's strokes depend on nothing else, so each is drawn once, when it is first used.
const std::vector<Sprite>& strokes_of(Brush brush) {
  static std::mutex guard;
  static std::map<Brush, std::vector<Sprite>> drawn;
  const std::scoped_lock lock(guard);
  std::vector<Sprite>& strokes = drawn[brush];
  for (auto variant = static_cast<std::uint32_t>(strokes.size()); variant < variants; ++variant) {
    strokes.emplace_back(brush_stroke(brush, variant));
  }
  return strokes;
}

}  // namespace

void impressionist(Image source, Image destination, Dabs dabs) {
  const Call call("impressionist");
  const Manner manner = manner_of(dabs.preset);
  const cv::Mat photo = veiled(as_colour(call.read(source)), {235, 255, 255},
                               cv::Vec3f(0.16F, 0.06F, 0.07F) * manner.daylight);
  const float size =
      (smallest_size + static_cast<float>(call.clamped("the size", dabs.size, 0, 1000))) *
      unit_on(photo);
  const auto density = static_cast<float>(call.clamped("the density", dabs.density, 0, 400));
  const std::vector<Sprite>& strokes = strokes_of(dabs.preset);
  const auto direction = direction_by(dabs.orienttype.value_or(OrientType::flowing), photo, size);
  const auto add = [&](const Dab& dab, Marks& marks) {
    marks.stamp(strokes[dab.key % variants], dab.placement, {dab.colour}, Tint::shaded);
  };

  // What the dabs leave bare shows a thin wash of the same colours.
  cv::Mat canvas =
      veiled(gaussian(photo, size / 5), {225, 242, 250}, cv::Vec3f::all(manner.ground));
  std::uint32_t seed = 0;
  for (const Coat coat : coats) {
    const float length = std::max(size * coat.size, shortest_dab);
    const DabLayer layer{.dab = strokes[0].size_within(length),
                         .coats = 1.2F + 0.8F * std::sqrt(density),
                         .tolerance = coat.tolerance > 0 ? coat.tolerance + 0.8F * manner.stray : 0,
                         .scatter = 0.25F,
                         .turn = 0.35F,
                         .stray = manner.stray * std::sqrt(coat.size),
                         .seed = seed++};
    paint_layer(photo, canvas, layer, direction, add);
    if (length == shortest_dab) break;
  }
  call.write(destination, canvas);
}

}  // namespace quorle::host
