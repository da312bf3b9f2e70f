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

// Where a row or a column of the canvas falls on the study: the place, the study's nearest pixel,
// and the two pixels and the weight that a bilinear sample there mixes by, with the rim replicated.
struct Place {
  float at;
  int nearest;
  int low, high;
  float between;
};

std::vector<Place> places_of(int count, float scale, int length) {
  std::vector<Place> places;
  for (int index = 0; index < count; ++index) {
    const float at = (static_cast<float>(index) + 0.5F) * scale - 0.5F;
    const float held = std::min(std::max(0.0F, at), static_cast<float>(length - 1));
    const int low = static_cast<int>(held);
    places.push_back({at, cvRound(std::clamp<float>(at, 0, static_cast<float>(length - 1))), low,
                      std::min(low + 1, length - 1), held - static_cast<float>(low)});
  }
  return places;
}

// The bilinear sample of a map of the study's size at those places.
template <typename Form>
Lanes sample_at(const cv::Mat& map, const Place& column, const Place& row) {
  const std::uint8_t* upper = map.ptr(row.low);
  const std::uint8_t* lower = map.ptr(row.high);
  return mix(mix(Form::load(upper, column.low), Form::load(upper, column.high), column.between),
             mix(Form::load(lower, column.low), Form::load(lower, column.high), column.between),
             row.between);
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
  const std::vector<Place> columns =
      places_of(study.photo.cols, 1.0F * depths.cols / study.photo.cols, depths.cols);
  const std::vector<Place> rows =
      places_of(study.photo.rows, 1.0F * depths.rows / study.photo.rows, depths.rows);

  cv::Mat3b canvas(study.photo.size());
  for_each_row(canvas.rows, [&](int y) {
    const Place& row = rows[y];
    for (int x = 0; x < canvas.cols; ++x) {
      const Place& column = columns[x];
      const Drop& drop = drops[regions.labels(row.nearest, column.nearest)];
      const Lanes land = sample_at<PixelForm<float, 3>>(terrain, column, row);
      const Lanes below = sample_at<PixelForm<std::uint8_t, 3>>(ground, column, row) * 0.55F;
      const float rim = ramp(shore, shore + 0.7F, land[2]);
      if (rim == 0) {
        // No paint: the ground shows as it is.
        for (int c = 0; c < 3; ++c) canvas(y, x)[c] = to_byte(below[c]);
        continue;
      }
      // The texture's middle lies along the segment's spine and its rim along the border.
      const cv::Point2f slope(land[0], land[1]);
      const cv::Point2f spot =
          slope * ((0.45F * land[2] / drop.depth - 0.62F) / (length_of(slope) + 0.25F));
      const cv::Mat& texels = *drop.texels;
      const Lanes texel = PixelForm<std::uint8_t, 4>::sample(
          texels, (spot.x + 0.5F) * (texels.cols - 1), (spot.y + 0.5F) * (texels.rows - 1));
      const float alpha = texel[3] / 255;
      const float cover = alpha * rim;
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
