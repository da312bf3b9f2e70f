#include "host/cells.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/noise.h"
#include "opencv_host/drawing/marks.h"
#include "opencv_host/regions/pigments.h"
#include "opencv_host/regions/study.h"

namespace quorle::host {
namespace {

const cv::Vec3f lead(14, 12, 12);
const cv::Vec3f lead_shine(104, 96, 92);

// The photo's regions, with the large ones cut into panes as a glazier would have to.
Regions panes_of(const Study& study, float edges) {
  const float pitch = std::max(8.0F, study.side() / (8 + 1.8F * std::sqrt(edges)));
  return study.cells(pitch, 0.9F, 22 + 1100 / (edges + 15));
}

// No two sheets of glass are alike, and none is black.
cv::Vec3f glass_colour(const RegionMeans& pane) {
  const auto chance = [&](int seed) { return chance_at(pane.centre, seed); };
  const cv::Vec3f cast(chance(1), chance(2) / 2, chance(3));
  const float darkness = ramp(70, 0, luma_of(pane.colour));
  cv::Vec3f glass = vivid(pane.colour, 1.4F) * (1.07F + 0.06F * chance(4)) + 9 * cast +
                    darkness * cv::Vec3f(48, 28, 24);
  for (int c = 0; c < 3; ++c) glass[c] = std::max(glass[c], lead[c]);
  return glass;
}

// What shading adds to each pixel, around 128: a pane glows in the middle, has the streaks of
// rolled glass, and carries some of the photo's detail as if painted on.
cv::Mat3b shading_of(const Study& study, const Regions& panes,
                     const std::vector<RegionMeans>& means) {
  const cv::Mat1f depths = border_distances(panes);
  std::vector<cv::Point2f> rolled(means.size());
  std::vector<cv::Vec3f> glass(means.size());
  for (int pane = 0; pane < panes.count; ++pane) {
    rolled[pane] = heading(3 * signed_noise(pane, 0, 5));
    glass[pane] = glass_colour(means[pane]);
  }
  cv::Mat3b shading(depths.size());
  for_each_row(depths.rows, [&](int y) {
    for (int x = 0; x < depths.cols; ++x) {
      const int pane = panes.labels(y, x);
      const cv::Point2f at = cv::Point2f(x, y) - means[pane].centre;
      const float streak =
          smooth_noise(at.dot(rolled[pane]) / 22, at.dot(quarter_turn(rolled[pane])) / 4, pane) -
          0.5F;
      const float glow = 0.2F - 1.3F / (depths(y, x) + 2.5F) + 0.13F * streak;
      const cv::Vec3f detail = cv::Vec3f(study.picture(y, x)) - means[pane].colour;
      shading(y, x) =
          bytes_of(lifted(glass[pane], 40) * glow + 0.6F * detail + cv::Vec3f::all(128));
    }
  });
  return shading;
}

}  // namespace

void stained_glass(Image source, Image destination, Cells cells) {
  const Call call("stained_glass");
  const Study study(call.read(source));
  const auto edges = static_cast<float>(call.clamped("edges", cells.edges, 0, 400));
  const Regions panes = panes_of(study, edges);
  const std::vector<RegionMeans> means = region_means(panes, study.picture);
  const Outlines outlines = study.to_photo(outlines_of(panes, 1.4F, Sides::curved));

  cv::Mat window = filled(study.photo.size(), CV_8UC3, {});
  Marks glass;
  for (const Ring& ring : outlines.rings)
    glass.polygon(ring.path, {glass_colour(means[ring.region])});
  glass.draw_on(window);
  if (call.finite("enable_shading", cells.shading) > 0) {
    const cv::Mat shading = study.enlarged(shading_of(study, panes, means));
    for_each_strip(window.rows, [&](cv::Range rows) {
      cv::addWeighted(window.rowRange(rows), 1, shading.rowRange(rows), 1, -128,
                      window.rowRange(rows));
    });
  }

  const float width = study.grain * std::max(1.3F, study.side() / (210 + edges));
  Marks leading;
  // Small panes are set in finer lead, which would otherwise bury them.
  const auto width_of = [&](const Boundary& border) {
    const int smaller = std::min(means[border.region].area, means[border.neighbour].area);
    return width * (0.45F + 0.55F * ramp(0.01F, 0.035F, std::sqrt(smaller) / study.side()));
  };
  for (const Boundary& border : outlines.borders)
    leading.line(border.path, width_of(border), {lead});
  if (cells.shading > 0) {
    for (const Boundary& border : outlines.borders)
      leading.line(border.path, width_of(border) / 4, {lead_shine, 0.5F});
  }
  leading.draw_on(window);
  call.write(destination, window);
}

}  // namespace quorle::host
