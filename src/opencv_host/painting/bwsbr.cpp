/*
 * Draws a photo as a pencil sketch onto an existing layer, by stamping a sprite in graphite. Up to
 * four directions of hatching build up the shadows, then short strokes along the edges add
 * outlines. Both passes scatter seeds over the picture, read the photo's tones from a shared
 * thumbnail and skip the seeds that are too light or too flat.
 */
#include "host/brushwork.h"
#include "opencv_host/analysis/flow_field.h"
#include "opencv_host/core/call.h"
#include "opencv_host/painting/dab_layer.h"

namespace quorle::host {
namespace {

// One direction of hatching, which starts at that share of the level.
struct Hatch {
  float angle;
  float from;
};
// Darker places collect more directions. At a level of 200 the limits are 200, 124, 76 and 40, so
// a tone of 100 gets the first two.
constexpr Hatch hatches[] = {{-0.85F, 1}, {0.6F, 0.62F}, {-1.35F, 0.38F}, {-0.15F, 0.2F}};

// In units.
constexpr float hatch_length = 60;
constexpr float hatch_width = 13;
constexpr float outline_length = 20;
constexpr float outline_width = 3;

const cv::Vec3f graphite = cv::Vec3f::all(28);

class Pencil {
 public:
  Pencil(const cv::Mat& photo, const cv::Mat& sprite, float spread)
      : scale_(unit_on(photo)),
        tones_(photo, 2 * scale_),
        sprite_(lengthwise(sprite)),
        // A solid sprite would otherwise blacken what a wispy one only shades.
        pressure_(std::min(0.3F / std::max(sprite_.coverage(), 0.01F), 1.0F)),
        spread_(spread) {}

  void hatch(cv::Mat& layer, Hatch hatch, float level, std::uint32_t seed_of_layer) const {
    const float limit = level * hatch.from;
    const Scatter seeds(tones_.picture_size(), 16 * scale_ * spread_, seed_of_layer);
    draw_in_order(layer, seeds.size(), [&](std::size_t i, Marks& marks) {
      const Seed seed = seeds[i];
      const float depth = limit - tones_.tone_at(seed.at);
      if (depth <= 0) return;
      const float angle = hatch.angle + 0.09F * seed.swing(0);
      const cv::Point2f reach = heading(angle) * (hatch_length / 2 * scale_);
      const float ahead = dark_share(seed.at, reach, limit);
      const float behind = dark_share(seed.at, -reach, limit);
      // Each half of the stroke stops where the photo gets too light, and the stamp moves to the
      // middle of what is left. With 1 ahead and 0.2 behind, 60 units shrink to 36 and the centre
      // shifts 12 forward.
      const float kept = (ahead + behind) / 2;
      const cv::Size2f size(hatch_length * kept, hatch_width * std::min(0.3F + kept, 1.0F));
      const float weight = std::min(0.3F + depth / 110, 0.85F) * (0.8F + 0.2F * seed.swing(1));
      marks.stamp(sprite_, {seed.at + reach * ((ahead - behind) / 2), size * scale_, angle},
                  {graphite, pressure_ * weight}, Tint::shaded);
    });
  }

  void outline(cv::Mat& layer, const FlowField& field) const {
    constexpr float faintest_edge = 13;
    const Scatter seeds(tones_.picture_size(), 2.4F * scale_ * spread_, 9);
    draw_in_order(layer, seeds.size(), [&](std::size_t i, Marks& marks) {
      const Seed seed = seeds[i];
      const float strength = field.slope_at(seed.at) / faintest_edge - 1;
      if (strength <= 0) return;
      // Only the dark side of an edge is drawn, which keeps the line narrow.
      const cv::Point2f tangent = field.tangent_at(seed.at);
      const cv::Point2f aside = quarter_turn(tangent) * (3 * scale_);
      // On a step from 50 to 150 the mean is 100, so a seed on the dark side passes and one on the
      // light side is dropped.
      const float around = (tones_.tone_at(seed.at + aside) + tones_.tone_at(seed.at - aside)) / 2;
      if (tones_.tone_at(seed.at) > around - 3) return;
      const cv::Size2f size(outline_length * (0.8F + 0.3F * seed.swing(0)), outline_width);
      marks.stamp(sprite_, {seed.at, size * scale_, angle_of(tangent)},
                  {graphite, pressure_ * std::min(0.3F + strength, 1.0F)}, Tint::shaded);
    });
  }

 private:
  // The share of `reach` over which the tone stays below the limit.
  float dark_share(cv::Point2f from, cv::Point2f reach, float limit) const {
    constexpr float step = 0.2F;
    // The first step is taken untested, so a stroke keeps at least a fifth of its length.
    float share = step;
    while (share < 0.99F && tones_.tone_at(from + reach * share) < limit) share += step;
    return share;
  }

  // The order matters: tones_ is built with scale_, and pressure_ from sprite_.
  float scale_;
  Thumbnail tones_;
  Sprite sprite_;
  float pressure_;
  float spread_;
};

}  // namespace

void bwsbr(Image source, Image layer, Image sprite, double level, double gap) {
  const Call call("bwsbr");
  const cv::Mat photo = call.read(source);
  const auto limit = static_cast<float>(call.clamped("the level", level, 0, 500));
  // A gap of 0 gives 0.8 and one of 10 gives 1. The lower bound of -10 keeps the spread at 0.6 or
  // more, so the spacing of the seeds cannot reach zero.
  const auto spread = static_cast<float>(0.8 + call.clamped("the gap", gap, -10, 500) / 50);
  const Pencil pencil(photo, call.read(sprite), spread);
  cv::Mat& pixels = call.edit(layer);
  std::uint32_t seed = 0;
  for (const Hatch hatch : hatches) pencil.hatch(pixels, hatch, limit, seed++);
  pencil.outline(pixels, FlowField(photo, 4 * unit_on(photo)));
}

}  // namespace quorle::host
