#include "opencv_host/painting/dab_layer.h"

#include <optional>

#include "opencv_host/core/forms.h"

namespace quorle::host {
namespace {

// The distance in colour at which a stroke has run into something else.
constexpr float another_colour = 55;

float distance(cv::Vec3f a, cv::Vec3f b) { return std::sqrt((a - b).dot(a - b)); }

// The share of `reach` that a stroke can go from its centre.
float free_share(const Thumbnail& photo, cv::Point2f centre, cv::Point2f reach, cv::Vec3f colour) {
  for (const float share : {0.4F, 0.7F, 1.0F}) {
    if (distance(photo.colour_at(centre + reach * share), colour) > another_colour) {
      return std::max(share - 0.3F, 0.3F);
    }
  }
  return 1;
}

// The margin wavers, as the edge of a painted area does.
bool in_margin(cv::Point2f at, cv::Size2f size, float margin) {
  const float waver = smooth_noise(at.x / (3 * margin), at.y / (3 * margin), 5);
  return std::min({at.x, at.y, size.width - at.x, size.height - at.y}) <
         margin * (0.6F + 0.8F * waver);
}

// Mostly lighter or darker, and a little towards another hue. Shadows stray less.
cv::Vec3f strayed(cv::Vec3f colour, const Seed& seed, float stray) {
  const cv::Vec3f hue(seed.swing(5), 0.5F * seed.swing(6), 0.8F * seed.swing(7));
  const float amount = stray * (0.45F + luma_of(colour) / 255);
  return colour + (cv::Vec3f::all(0.7F * seed.swing(8)) + hue * 0.8F) * amount;
}

}  // namespace

Sprite lengthwise(const cv::Mat& pixels) {
  return Sprite(pixels.rows > pixels.cols ? cv::Mat(pixels.t()) : pixels);
}

void paint_layer(const cv::Mat& photo, cv::Mat& canvas, const DabLayer& layer,
                 const std::function<cv::Point2f(cv::Point2f)>& direction,
                 const std::function<void(const Dab&, Marks&)>& add) {
  const float cell = layer.dab.height / 2;
  const Thumbnail wanted(photo, cell);
  // A copy, as a thumbnail at full size would change while the layer is drawn. A layer that
  // covers everything has no use for it.
  std::optional<Thumbnail> so_far;
  if (layer.tolerance > 0) {
    so_far.emplace(wanted.cell() == 1 ? copy_of(canvas) : canvas, wanted.cell());
  }
  const Scatter seeds(photo.size(), std::sqrt(layer.dab.area() / layer.coats), layer.seed);
  draw_in_order(canvas, seeds.size(), [&](std::size_t i, Marks& marks) {
    const Seed seed = seeds[i];
    if (layer.margin > 0 && in_margin(seed.at, photo.size(), layer.margin)) return;
    const cv::Vec3f colour = wanted.colour_at(seed.at);
    if (so_far && distance(colour, so_far->colour_at(seed.at)) < layer.tolerance) return;

    const float angle = angle_of(direction(seed.at)) + layer.turn * seed.swing(0) * seed.chance(1);
    const cv::Size2f size = layer.dab * (1 + std::min(layer.scatter, 0.6F) * seed.swing(2));
    const cv::Point2f reach = heading(angle) * (size.width / 2);
    const float ahead = layer.keeps_to_edges ? free_share(wanted, seed.at, reach, colour) : 1;
    const float behind = layer.keeps_to_edges ? free_share(wanted, seed.at, -reach, colour) : 1;
    const float kept = (ahead + behind) / 2;
    const cv::Point2f slip = cv::Point2f(seed.swing(3), seed.swing(4)) * (layer.scatter * cell);
    add({.placement = {seed.at + reach * ((ahead - behind) / 2) + slip,
                       {size.width * kept, size.height * (0.5F + 0.5F * kept)},
                       angle},
         .colour = strayed(colour, seed, layer.stray),
         .key = seed.key},
        marks);
  });
}

}  // namespace quorle::host
