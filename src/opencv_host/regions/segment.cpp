#include "host/flat_colour.h"
#include "opencv_host/analysis/graph_segmentation.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/palette/quantize.h"
#include "opencv_host/regions/patches.h"
#include "opencv_host/regions/pigments.h"
#include "opencv_host/regions/study.h"

namespace quorle::host {
namespace {

// A change of hue is noticed sooner than one of tone, so the palette is chosen on a picture whose
// tones are drawn together by this factor.
constexpr float tone_weight = 0.6F;

cv::Vec3f with_tone_scaled(const cv::Vec3f& colour, float factor) {
  return colour + cv::Vec3f::all((luma_of(colour) - 128) * (factor - 1));
}

cv::Mat3b with_hues_stressed(cv::Mat3b picture) {
  for_each_row(picture.rows, [&](int y) {
    for (cv::Vec3b& pixel : std::span(picture[y], picture.cols))
      pixel = bytes_of(with_tone_scaled(pixel, tone_weight));
  });
  return picture;
}

// Small patches choose their colour, not single pixels, which would leave specks and fringes. Then
// the regions too small to be worth an outline join their most alike neighbour.
Regions regions_by_palette(const cv::Mat3b& picture, const Palette& palette, int least_area) {
  // Coarse enough that areas which shade into each other, as skin does, choose together.
  const Regions patches = without_slivers(segment_graph(picture, 0.5, 60, 12), picture, 1);
  std::vector<int> chosen;
  for (const RegionMeans& patch : region_means(patches, picture))
    chosen.push_back(entry_for(palette, patch.colour));
  cv::Mat1i entries(picture.size());
  for_each_row(picture.rows, [&](int y) {
    for (int x = 0; x < picture.cols; ++x) entries(y, x) = chosen[patches.labels(y, x)];
  });
  return merged_below(regions_of(entries), picture, least_area);
}

}  // namespace

void segment(Image source, Image destination, ToneLevels levels, Colour outline) {
  const Call call("segment");
  const Study study(call.read(source), 0.25F);
  const Ink ink{colour_of(call.scalar(outline))};
  double least_contrast = call.clamped("thresh", levels.thresh, 0, 450);
  const cv::Mat3b calm = with_hues_stressed(flattened(study.picture, 6, 0.2));
  const Palette palette = palette_of(calm, cvRound(call.clamped("colors", levels.colours, 2, 64)));
  const Regions regions =
      regions_by_palette(calm, palette, cvRound(study.side * study.side / 3000));
  const Outlines outlines = study.to_photo(outlines_of(regions, 1.1F, Sides::curved));

  const std::vector<RegionMeans> means = region_means(regions, calm);
  std::vector<cv::Vec3f> colours;
  for (const RegionMeans& region : means)
    colours.push_back(
        with_tone_scaled(palette[entry_for(palette, region.colour)], 1.08F / tone_weight));
  std::vector<std::uint8_t> contrasts;
  for (const Boundary& border : outlines.borders)
    contrasts.push_back(cv::saturate_cast<std::uint8_t>(
        cv::norm(colours[border.region] - colours[border.neighbour])));
  if (levels.otsu && !contrasts.empty()) least_contrast = otsu_level(cv::Mat(contrasts));

  Marks marks;
  for (const Ring& ring : outlines.rings)
    fill_ring(marks, ring.path, vivid(colours[ring.region], 1.15F));
  const float width = study.pixels(std::max(1.0F, study.side / 330));
  for (std::size_t i = 0; i < contrasts.size(); ++i) {
    if (contrasts[i] == 0) continue;
    // A bold line would bury a small region.
    const Boundary& border = outlines.borders[i];
    const int smaller = std::min(means[border.region].area, means[border.neighbour].area);
    const float room = 0.2F + 0.8F * ramp(30, 250, static_cast<float>(smaller));
    marks.line(border.path, room * (contrasts[i] > least_contrast ? width : width / 3), ink);
  }
  cv::Mat canvas = copy_of(study.photo);
  marks.draw_on(canvas);
  call.write(destination, canvas);
}

}  // namespace quorle::host
