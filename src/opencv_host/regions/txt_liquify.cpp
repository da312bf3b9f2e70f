#include "host/segment_shapes.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/regions/pigments.h"
#include "opencv_host/regions/study.h"
#include "opencv_host/smooth/gaussian.h"
#include "opencv_host/warp/sampling.h"

namespace quorle::host {
namespace {

// One segment with the texture poured into it.
struct Drop {
  float depth;  // how far from the border its deepest point lies
  cv::Vec3f colour;
  const cv::Mat* texels;
};

std::vector<Drop> drops_of(const Study& study, const Regions& regions, const cv::Mat1f& depths,
                           const Sprite& texture) {
  std::vector<Drop> drops;
  for (const RegionMeans& means : region_means(regions, study.picture)) {
    const float side = study.pixels(std::sqrt(means.area));
    drops.push_back({0, vivid(means.colour, 1.25F), &texture.level_for({side, side})});
  }
  for (int y = 0; y < depths.rows; ++y) {
    for (int x = 0; x < depths.cols; ++x) {
      Drop& drop = drops[regions.labels(y, x)];
      drop.depth = std::max(drop.depth, depths(y, x));
    }
  }
  return drops;
}

// The slope of the depths, which points away from the nearest border, and the depth itself.
cv::Mat3f terrain_of(const cv::Mat1f& depths) {
  cv::Mat3f terrain(depths.size());
  for_each_row(depths.rows, [&](int y) {
    for (int x = 0; x < depths.cols; ++x) {
      terrain(y, x) = {
          (depths(y, std::min(x + 1, depths.cols - 1)) - depths(y, std::max(x - 1, 0))) / 2,
          (depths(std::min(y + 1, depths.rows - 1), x) - depths(std::max(y - 1, 0), x)) / 2,
          depths(y, x)};
    }
  });
  return terrain;
}

}  // namespace

void txt_liquify(Image source, Image destination, Image texture, const Tracing& tracing) {
  const Call call("txt_liquify");
  const Study study(call.read(source), 0.35F);
  const Sprite sprite(call.read(texture));
  const double rounding = call.clamped("polydist", tracing.tolerance, 0, 40);
  // A texture stretched over a whole sky would be lost.
  const Regions pieces = cut_into_cells(study.segments(call, tracing.segmentation),
                                        {.pitch = 30, .irregularity = 1}, study.origin);
  const Regions regions = without_slivers(pieces, study.picture, 2);
  const cv::Mat1f depths = gaussian(border_distances(regions), rounding / 4);
  // The depth on a border, where the texture has to fade out to hide the steps of the labels.
  const auto shore = static_cast<float>(0.5 + 0.14 * std::min(rounding, 6.0));
  const std::vector<Drop> drops = drops_of(study, regions, depths, sprite);
  const cv::Mat3f terrain = terrain_of(depths);
  const cv::Mat ground = gaussian(study.picture, 1.5);
  const cv::Vec3f mean = sprite.mean_colour();
  const cv::Point2f scale(1.0F * depths.cols / study.photo.cols,
                          1.0F * depths.rows / study.photo.rows);

  cv::Mat3b canvas(study.photo.size());
  for_each_row(canvas.rows, [&](int y) {
    for (int x = 0; x < canvas.cols; ++x) {
      const cv::Point2f at((x + 0.5F) * scale.x - 0.5F, (y + 0.5F) * scale.y - 0.5F);
      const Drop& drop = drops[regions.labels(study.pixel_at(at))];
      const Lanes land = PixelForm<float, 3>::sample(terrain, at.x, at.y);
      // The texture's middle lies along the segment's spine and its rim along the border.
      const cv::Point2f slope(land[0], land[1]);
      const cv::Point2f spot =
          slope * ((0.45F * land[2] / drop.depth - 0.62F) / (length_of(slope) + 0.25F));
      const cv::Mat& texels = *drop.texels;
      const Lanes texel = PixelForm<std::uint8_t, 4>::sample(
          texels, (spot.x + 0.5F) * (texels.cols - 1), (spot.y + 0.5F) * (texels.rows - 1));
      const float alpha = texel[3] / 255;
      const float cover = alpha * ramp(shore, shore + 0.7F, land[2]);
      const Lanes below = PixelForm<std::uint8_t, 3>::sample(ground, at.x, at.y) * 0.55F;
      // The texels come multiplied by their alpha, and sampling does that once more.
      const Lanes own = texel / std::max(texel[3] * alpha, 1.0F);
      for (int c = 0; c < 3; ++c) {
        const float relief = own[c] - mean[c];
        const float paint = drop.colour[c] + relief * (relief > 0 ? 1 : drop.colour[c] / 200);
        canvas(y, x)[c] = to_byte(below[c] + (paint - below[c]) * cover);
      }
    }
  });
  call.write(destination, canvas);
}

}  // namespace quorle::host
