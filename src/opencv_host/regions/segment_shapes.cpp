// Segments as clean shapes: filled, outlined, and cut from paper.
#include "opencv_host/core/forms.h"
#include "opencv_host/regions/pigments.h"
#include "opencv_host/regions/traced_segments.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// The same hue as bright as a lamp, but still brighter where the photo is.
cv::Vec3f glowing(const cv::Vec3f& colour) {
  // One factor for all three channels keeps the hue. The power only narrows the gap in brightness:
  // a strongest channel of 100 rises to about 204 and one of 200 to about 260, so twice as bright
  // becomes about 1.3 times.
  const cv::Vec3f rich = lifted(vivid(colour, 1.5F), 14);
  const float brightest = std::max({rich[0], rich[1], rich[2]});
  return rich * std::pow(300 / brightest, 0.65F);
}

// Zooms about `centre` first and shifts after, so the shift is not scaled. The path comes by value
// and the caller's ring stays as it was.
Path moved(Path path, cv::Point2f centre, float zoom, cv::Point2f shift) {
  for (cv::Point2f& point : path) point = centre + (point - centre) * zoom + shift;
  return path;
}

}  // namespace

void fitpoly(Image source, Image destination, const Tracing& tracing, Fitting fitting) {
  const Call call("fitpoly");
  const TracedSegments traced(call, source, tracing, fitting.curve);
  const float padding = traced.study.pixels(call.clamped("padding", fitting.padding, 0, 50));
  cv::Mat canvas = filled(traced.study.photo.size(), CV_8UC3, {});
  traced.draw_rings(canvas, [&](const Ring& ring, Marks& marks) {
    const RegionMeans& shape = traced.means_of(ring);
    // The factor runs from 1.00 to 1.08 and hangs on the centre in the study, so a shape keeps its
    // tone from one run to the next.
    fill_ring(marks, ring.path,
              vivid(shape.colour, 1.25F) * (1.04F + 0.04F * chance_at(shape.centre, 1)));
    marks.outline(ring.path, padding, {});
  });
  // Without `just_polys` the photo shows through at 40%, padding included.
  if (!fitting.just_polys) cv::addWeighted(canvas, 0.6, traced.study.photo, 0.4, 0, canvas);
  call.write(destination, canvas);
}

void curvecont(Image source, Image destination, const Tracing& tracing, double thickness,
               Curve curve) {
  const Call call("curvecont");
  // Neighbours within 10 levels of each other are joined first, so a faint change of tone draws no
  // line.
  const TracedSegments traced(call, source, tracing, curve, 10);
  const Study& study = traced.study;
  const float width = 2 + study.pixels(call.clamped("thickness", thickness, 0.5, 50));
  cv::Mat colours = copy_of(study.photo);
  traced.draw_rings(colours, [&](const Ring& ring, Marks& marks) {
    fill_ring(marks, ring.path, glowing(traced.means_of(ring).colour));
  });
  cv::Mat lines = filled(colours.size(), CV_8UC1, {});
  Marks marks;
  // Each border is drawn once, in white, with a strength of 0.3 where the sides differ by 8 levels
  // or less and of 1 from 55 up. The map then serves as a light.
  for (const Boundary& border : traced.outlines.borders)
    marks.line(border.path, width, {cv::Vec3f::all(255), 0.3F + 0.7F * traced.boldness_of(border)});
  marks.draw_on(lines);

  // A line shows the colour of the segment on each side, and sheds some of it on the ground.
  const cv::Mat glow = gaussian(lines, study.pixels(4));
  // The blur is done before the strips are split, since it reaches across rows. What is left works
  // pixel by pixel and does not depend on where a strip ends.
  for_each_strip(colours.rows, [&](cv::Range rows) {
    const cv::Mat light = cv::max(cv::Mat(glow.rowRange(rows) * 0.5 + 26), lines.rowRange(rows));
    // Light of 255 leaves a colour as it is. The ground, at 26, keeps about a tenth of it.
    cv::multiply(colours.rowRange(rows), with_channels(light, 3), colours.rowRange(rows),
                 1.0 / 255);
  });
  call.write(destination, colours);
}

void cutpoly(Image source, Image destination, const Tracing& tracing, const PaperCut& cut) {
  const Call call("cutpoly");
  const TracedSegments traced(call, source, tracing, cut.curve, 20);
  const Study& study = traced.study;
  const double shadow = call.clamped("shadow", cut.shadow, 0, 1e4);
  // The depth levels off below 30 grains however large the setting: 30 gives 15 grains, 10000
  // gives 29.9, and 0 gives no shadow.
  const float deepest = study.pixels(30 * shadow / (shadow + 30));
  // The zoom holds in full up to an area of 25 by 25 study pixels. At zoom 2 such a square moves
  // each edge out by 12.5; one of 100 by 100 grows by only 1.25, which again moves its edges by
  // 12.5.
  const auto zoom = static_cast<float>(call.clamped("zoom", cut.zoom, 0.1, 5));
  const cv::Scalar backing = call.scalar(cut.backing);
  const cv::Vec3f shade = colour_of(call.scalar(cut.shade));
  constexpr int shadow_rings = 4;
  constexpr float small_piece = 25;

  cv::Mat canvas = filled(study.photo.size(), CV_8UC3, backing);
  traced.draw_rings(canvas, [&](const Ring& ring, Marks& marks) {
    const RegionMeans& piece = traced.means_of(ring);
    // The means are measured on the study but the ring's path is already at the photo's size, so
    // the centre must be converted before the two are combined.
    const cv::Point2f centre = study.to_photo(piece.centre);
    // A large piece grows by no more than a small one does, or it would leave its place.
    const float growth =
        1 + (zoom - 1) * std::min(1.0F, small_piece / std::sqrt(static_cast<float>(ring.area)));
    // A scrap lies closer to what is under it than a sheet does.
    const float drop = deepest * (0.35F + 0.65F * ramp(0, 2 * small_piece, std::sqrt(ring.area)));
    if (drop > 0) {
      const Path fallen = moved(ring.path, centre, growth, cv::Point2f(0.35F, 0.55F) * drop);
      marks.polygon(fallen, {shade, 0.3F});
      // Ever wider outlines overlap most near the edge, which makes the shadow fade outwards. A
      // drop of 8 gives widths of 3, 6, 9 and 12.
      for (int i = 1; i <= shadow_rings; ++i)
        marks.outline(fallen, 1.5F * drop * i / shadow_rings, {shade, 0.075F});
    }
    const cv::Vec3f paper =
        lifted(vivid(piece.colour, 1.25F), 22) * (1.02F + 0.04F * chance_at(piece.centre, 1));
    // The cut edge catches the light.
    const cv::Point2f lit = cv::Point2f(-0.5F, -0.7F) * study.grain;
    // Drawn before the paper itself, which then covers all but a thin rim at the upper left,
    // opposite the shadow.
    marks.polygon(moved(ring.path, centre, growth, lit), {mix(paper, colour_of(backing), 0.45F)});
    marks.polygon(moved(ring.path, centre, growth, {}), {paper});
  });
  call.write(destination, canvas);
}

}  // namespace quorle::host
