/*
 * Segments the study, measures the regions' colours there, and then traces their outlines and
 * takes them to the photo's size.
 */
#include "opencv_host/regions/traced_segments.h"

namespace quorle::host {

TracedSegments::TracedSegments(const Call& call, Image source, const Tracing& tracing, Curve curve,
                               float alike)
    : study(call.read(source), 0.35F) {
  const auto tolerance =
      static_cast<float>(call.clamped("the polygon distance", tracing.tolerance, 0.5, 100));
  const Regions regions = study.segments(call, tracing.segmentation, alike);
  means = region_means(regions, study.picture);
  outlines = study.to_photo(
      outlines_of(regions, tolerance, curve == Curve::spline ? Sides::curved : Sides::straight));
  // Splines were already curved in tracing. Bezier starts from straight sides, then rounds the
  // rings and curves the borders separately.
  if (curve != Curve::bezier) return;
  for (Ring& ring : outlines.rings) ring.path = rounded_off(ring.path, study.pixels(12));
  for (Boundary& border : outlines.borders) border.path = curve_within(border.path);
}

}  // namespace quorle::host
