#include <numbers>

#include "host/brushwork.h"
#include "opencv_host/analysis/flow_field.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/painting/dab_layer.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// A stroke is this many times as long as wide, as far as the sprites' proportions allow.
constexpr float least_stretch = 2.2F;
constexpr float most_stretch = 6;

// The canvas stays partly bare along its edges, for this share of its shorter side.
constexpr float bare_margin = 0.025F;

// Thin paint does not hide the weave: the canvas's fine light and shade show through it.
void show_weave(const cv::Mat1b& bare, cv::Mat& painted) {
  constexpr float through_paint = 0.45F;
  const cv::Mat1b level = gaussian(bare, 4);
  for_each_row(bare.rows, [&](int y) {
    auto* pixel = painted.ptr<std::uint8_t>(y);
    for (int x = 0; x < bare.cols; ++x, pixel += 3) {
      const float gain = 1 + through_paint / 255 * static_cast<float>(bare(y, x) - level(y, x));
      for (int c = 0; c < 3; ++c) pixel[c] = to_byte(pixel[c] * gain);
    }
  });
}

std::vector<Sprite> sprites_of(const Call& call, const std::array<Image, 3>& images) {
  std::vector<Sprite> sprites;
  for (const Image image : images) sprites.push_back(lengthwise(call.read(image)));
  return sprites;
}

DabLayer layer_of(const Call& call, const StrokeLayer& layer, float scale, float stretch,
                  float per_cell) {
  const auto within = [&](std::string_view name, double value, double high) {
    return static_cast<float>(call.clamped(name, value, 0, high));
  };
  const float width = std::hypot(within("the width", layer.width, 500), 2.5F) * scale;
  const float sparseness = within("the sparseness", layer.sparseness, 100);
  return {.dab = {stretch * width, width},
          .coats = (2.5F + 1.5F * per_cell) / (1 + sparseness * sparseness / 900),
          .tolerance = within("the threshold", layer.thresh, 1000) / 2,
          .scatter = within("the noise", layer.noise, 400) / 100,
          .turn = within("the turn", layer.rot, 360) * std::numbers::pi_v<float> / 180,
          .stray = within("the colour noise", layer.color, 255)};
}

}  // namespace

void sbr(Image source, Image canvas, const StrokePainting& painting) {
  const Call call("sbr");
  const cv::Mat photo = as_colour(call.read(source));
  call.check_same_size(photo, call.read(canvas));
  const std::vector<Sprite> sprites = sprites_of(call, painting.sprites);
  const std::vector<Sprite> highlights = sprites_of(call, painting.highlights);
  const auto per_cell =
      static_cast<float>(call.clamped("the strokes per cell", painting.strokes_per_cell, 0, 12));
  const double hintensity = call.clamped("the gloss", painting.hintensity, 0, 1e6);
  const auto gloss = static_cast<float>(hintensity / (hintensity + 50));

  const float scale = unit_on(photo);
  const float stretch =
      std::clamp<float>(sprites[0].size().aspectRatio(), least_stretch, most_stretch);
  DabLayer coarse = layer_of(call, painting.coarse, scale, stretch, per_cell);
  // The coarse layer only blocks in, and would leave specks of bare canvas if it held back.
  coarse.keeps_to_edges = false;
  coarse.coats *= 1.6F;
  DabLayer fine = layer_of(call, painting.fine, scale, stretch, per_cell);
  fine.seed = 2;
  fine.margin = bare_margin * static_cast<float>(std::min(photo.cols, photo.rows));
  coarse.margin = fine.margin + std::min(coarse.dab.height / 2, fine.margin);
  // The fine layer starts with a brush between the two, or it would have all the repairs to do.
  DabLayer between = fine;
  between.dab = fine.dab * std::sqrt(coarse.dab.height / fine.dab.height);
  between.tolerance = 0.7F * fine.tolerance + 0.3F * coarse.tolerance;
  between.seed = 1;

  const FlowField field(photo, 7 * scale, 1);
  const auto direction = [&](cv::Point2f at) { return field.tangent_at(at); };
  const auto add = [&](const Dab& dab, Marks& marks) {
    const std::size_t pick = dab.key % sprites.size();
    marks.stamp(sprites[pick], dab.placement, {dab.colour}, Tint::shaded);
    // Only some strokes catch the light.
    if (unit_noise(0, 2, dab.key) > 0.4F) return;
    const float light = 0.4F + luma_of(dab.colour) / 255;
    marks.stamp(highlights[pick], dab.placement, {.opacity = gloss * light});
  };
  cv::Mat pixels = copy_of(as_colour(call.read(canvas)));
  for (const DabLayer& layer : {coarse, between, fine}) {
    paint_layer(photo, pixels, layer, direction, add);
  }
  show_weave(as_grey(call.read(canvas)), pixels);
  call.write(canvas, pixels);
}

}  // namespace quorle::host
