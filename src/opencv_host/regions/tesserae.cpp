/*
 * Lays a photo out as stones in grout: cells fitted on the study become straight-sided rings at
 * full size, each filled with its brightened mean colour. The joints are drawn over the stones at
 * the end, which gives them an even width whatever the fills cover.
 */
#include "host/cells.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/regions/fitted_cells.h"
#include "opencv_host/regions/pigments.h"
#include "opencv_host/regions/study.h"

namespace quorle::host {

void mosaic2(Image source, Image destination) {
  const Call call("mosaic2");
  const Study study(call.read(source), 0.65F);
  const float pitch = std::max(8.0F, study.side / 60);
  // The smallest stones are 0.45 of the pitch but at least 5 grains: a pitch of 10 gives 5, one of
  // 20 gives 9.
  const Regions stones = fitted_cells(study, {.largest = pitch,
                                              .smallest = std::max(5.0F, pitch * 0.45F),
                                              .compactness = 40,
                                              .irregularity = 0.5F});
  const std::vector<RegionMeans> means = region_means(stones, study.picture);
  const Outlines outlines = study.to_photo(outlines_of(stones, 2, Sides::straight));

  const cv::Vec3f grout(34, 36, 40);
  // Wide enough to outlast a dilation by one pixel.
  const float joint = 1.7F + study.pixels(0.8);
  cv::Mat canvas = filled(study.photo.size(), CV_8UC3, cv::Scalar(grout[0], grout[1], grout[2]));
  draw_in_order(canvas, outlines.rings.size(), [&](std::size_t index, Marks& marks) {
    const Ring& ring = outlines.rings[index];
    const RegionMeans& stone = means[ring.region];
    // The factor runs from 1.06 to 1.22, so stones of equal colour still differ.
    const cv::Vec3f colour =
        lifted(vivid(stone.colour, 1.3F), 30) * (1.14F + 0.08F * chance_at(stone.centre, 1));
    marks.polygon(rounded_off(ring.path, study.pixels(pitch / 4)), {unclipped(colour)});
  });
  draw_in_order(canvas, outlines.borders.size(), [&](std::size_t index, Marks& marks) {
    marks.line(outlines.borders[index].path, joint, {grout});
  });
  call.write(destination, canvas);
}

}  // namespace quorle::host
