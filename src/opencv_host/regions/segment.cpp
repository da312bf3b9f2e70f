#include "host/flat_colour.h"
#include "opencv_host/colour_filters/palette.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/regions/patches.h"
#include "opencv_host/regions/pigments.h"
#include "opencv_host/regions/study.h"

namespace quorle::host {
namespace {

Regions regions_by_palette(const cv::Mat3b& picture, const Palette& palette) {
  cv::Mat1i entries(picture.size());
  for_each_row(picture.rows, [&](int y) {
    for (int x = 0; x < picture.cols; ++x) entries(y, x) = entry_for(palette, picture(y, x));
  });
  return without_slivers(regions_of(entries), picture, 1);
}

}  // namespace

void segment(Image source, Image destination, ToneLevels levels, Colour outline) {
  const Call call("segment");
  const Study study(call.read(source));
  const Ink ink{colour_of(call.scalar(outline))};
  double least_contrast = call.clamped("thresh", levels.thresh, 0, 450);
  const cv::Mat3b calm = flattened(study.picture, 8, 0.3);
  const Palette palette = palette_of(calm, cvRound(call.clamped("colors", levels.colours, 2, 64)));
  const Regions regions = regions_by_palette(calm, palette);
  const Outlines outlines = study.to_photo(outlines_of(regions, 0.8F, Sides::curved));

  std::vector<cv::Vec3f> colours;
  for (const RegionMeans& means : region_means(regions, calm))
    colours.push_back(palette[entry_for(palette, means.colour)]);
  std::vector<std::uint8_t> contrasts;
  for (const Boundary& border : outlines.borders)
    contrasts.push_back(cv::saturate_cast<std::uint8_t>(cv::norm(colours[border.region] - colours[border.neighbour])));
  if (levels.otsu && !contrasts.empty())
    least_contrast = otsu_level(cv::Mat(contrasts));

  Marks marks;
  for (const Ring& ring : outlines.rings) fill_ring(marks, ring.path, vivid(colours[ring.region], 1.15F));
  const float width = study.pixels(std::max(1.0F, study.side() / 330));
  for (std::size_t i = 0; i < contrasts.size(); ++i) {
    if (contrasts[i] == 0) continue;
    marks.line(outlines.borders[i].path, contrasts[i] > least_contrast ? width : width / 4, ink);
  }
  cv::Mat canvas = copy_of(study.photo);
  marks.draw_on(canvas);
  call.write(destination, canvas);
}

}  // namespace quorle::host
