/*
 * Turns a photo into leaded glass: it is cut into panes on the small study, and each pane is
 * filled at full size with one colour made from its mean. A second layer, also planned on the
 * study, holds offsets around 128 for painted features and, if asked for, glow and streaks; it is
 * enlarged and added to the filled panes. The leads go on last, so that no shading falls on them.
 * A `Window` carries the panes, their means and the feature map between these steps, and pane
 * labels index the means throughout.
 */
#include "host/cells.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/noise.h"
#include "opencv_host/drawing/marks.h"
#include "opencv_host/regions/features.h"
#include "opencv_host/regions/fitted_cells.h"
#include "opencv_host/regions/pigments.h"
#include "opencv_host/regions/study.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// Also the floor under each channel of the glass, so a pane is at no point of its fill darker than
// the lead's base colour.
const cv::Vec3f lead(14, 12, 12);
const cv::Vec3f lead_shine(104, 96, 92);

// Panes cut along the photo's edges, large on flat ground and small among its details.
Regions panes_of(const Study& study, float edges) {
  // More edges give smaller panes, ever more slowly: the side is divided by 8 at 0, by 26 at 100
  // and by 44 at 400. The root needs `edges` to be 0 or more, which the caller's clamp ensures.
  const float pitch = std::max(8.0F, study.side / (8 + 1.8F * std::sqrt(edges)));
  return fitted_cells(study, {.largest = pitch,
                              .smallest = std::max(5.0F, pitch / 4),
                              .compactness = 48,
                              .irregularity = 0.9F});
}

// No two sheets of glass are alike, and none is black.
cv::Vec3f glass_colour(const RegionMeans& pane) {
  // The same centre and seed give the same value, so the fill and the later shading agree on a
  // pane's colour.
  const auto chance = [&](int seed) { return chance_at(pane.centre, seed); };
  const cv::Vec3f cast(chance(1), chance(2) / 2, chance(3));
  // Reaches 1 at black and is 0 from a luma of 70 up, so only dark panes are lifted by the tint
  // below.
  const float darkness = ramp(70, 0, luma_of(pane.colour));
  cv::Vec3f glass = vivid(pane.colour, 1.4F) * (1.07F + 0.06F * chance(4)) + 9 * cast +
                    darkness * cv::Vec3f(48, 28, 24);
  for (int c = 0; c < 3; ++c) glass[c] = std::max(glass[c], lead[c]);
  return glass;
}

// Holds the study by reference, so the study must outlive it.
struct Window {
  const Study& study;
  Regions panes;
  std::vector<RegionMeans> means;
  cv::Mat1b features;
};

// What the painter adds to each pixel, around 128: the features that are darker than their pane.
cv::Mat3b painting_of(const Window& window) {
  const cv::Mat1b& features = window.features;
  cv::Mat3b painting(features.size());
  for_each_row(features.rows, [&](int y) {
    for (int x = 0; x < features.cols; ++x) {
      const cv::Vec3f detail =
          cv::Vec3f(window.study.picture(y, x)) - window.means[window.panes.labels(y, x)].colour;
      // Detail brighter than the pane gets no weight, and full weight comes at 20 levels darker. A
      // grey detail of -20 on a feature of 255 is weighted by 1.4 and stored as 100, which later
      // darkens the glass by 28.
      const float weight = 1.4F * ramp(0, -20, luma_of(detail)) * features(y, x) / 255;
      painting(y, x) = bytes_of(cv::Vec3f::all(128) + detail * weight);
    }
  });
  return painting;
}

// A pane glows in the middle, has the streaks of rolled glass, and shows some of the photo.
void add_shading(const Window& window, cv::Mat3b& painting) {
  const cv::Mat1f depths = border_distances(window.panes);
  std::vector<cv::Point2f> rolled(window.panes.count);
  std::vector<cv::Vec3f> glass(window.panes.count);
  // Colour and streak direction are the same all over a pane, so they are worked out once here and
  // not for each pixel.
  for (int pane = 0; pane < window.panes.count; ++pane) {
    rolled[pane] = heading(3 * signed_noise(pane, 0, 5));
    glass[pane] = lifted(glass_colour(window.means[pane]), 40);
  }
  for_each_row(depths.rows, [&](int y) {
    for (int x = 0; x < depths.cols; ++x) {
      const int pane = window.panes.labels(y, x);
      const cv::Point2f at = cv::Point2f(x, y) - window.means[pane].centre;
      // The noise is stretched 22 along the pane's direction against 4 across it, which draws it
      // out into streaks. The pane's number as seed keeps them from running on into the next pane.
      const float streak =
          smooth_noise(at.dot(rolled[pane]) / 22, at.dot(quarter_turn(rolled[pane])) / 4, pane) -
          0.5F;
      // Leaving the streak aside, this is -0.32 at depth 0, passes 0 at depth 4 and nears 0.2 far
      // inside, so the rim darkens and the middle brightens.
      const float glow = 0.2F - 1.3F / (depths(y, x) + 2.5F) + 0.13F * streak;
      const cv::Vec3f detail = cv::Vec3f(window.study.picture(y, x)) - window.means[pane].colour;
      // Adds to what `painting_of` has stored, so that must run first.
      painting(y, x) = bytes_of(cv::Vec3f(painting(y, x)) + glass[pane] * glow + 0.4F * detail);
    }
  });
}

// The share of the full width that a lead has. Full lead would bury a small pane, and would scar a
// face: among features, panes of much the same colour are joined by a hairline.
float boldness_of(const Window& window, const cv::Mat1b& featured, const Boundary& border) {
  const RegionMeans& one = window.means[border.region];
  const RegionMeans& other = window.means[border.neighbour];
  const float smaller = std::sqrt(static_cast<float>(std::min(one.area, other.area)));
  const float room = 0.3F + 0.7F * ramp(0.01F, 0.035F, smaller / window.study.side);
  const float contrast = ramp(75, 140, static_cast<float>(cv::norm(one.colour - other.colour)));
  // Takes the lower of the two, so a lead is thinned only if both panes lie among features.
  const int among = std::min(featured(window.study.pixel_at(one.centre)),
                             featured(window.study.pixel_at(other.centre)));
  // With both panes well among features, a colour difference of 75 or less leaves 0.18 of the
  // width; from 140 up the lead is full again, but for `room`.
  return room * std::max(contrast, 1 - 0.82F * ramp(3, 14, static_cast<float>(among)));
}

void draw_leading(const Window& window, const Outlines& outlines, float width, bool shiny,
                  cv::Mat& canvas) {
  // Blurred because `boldness_of` reads a single pixel at each pane's centre, which should speak
  // for its surroundings.
  const cv::Mat1b featured = gaussian(window.features, window.study.side / 55);
  const auto draw = [&](float share, Ink ink) {
    draw_in_order(canvas, outlines.borders.size(), [&](std::size_t index, Marks& marks) {
      const Boundary& border = outlines.borders[index];
      marks.line(border.path, share * width * boldness_of(window, featured, border), ink);
    });
  };
  // All leads are drawn before any shine, or a later lead would cover the shine of an earlier one
  // where they meet.
  draw(1, {lead});
  if (shiny) draw(0.25F, {lead_shine, 0.5F});
}

}  // namespace

void stained_glass(Image source, Image destination, Cells cells) {
  const Call call("stained_glass");
  const Study study(call.read(source));
  const auto edges = static_cast<float>(call.clamped("edges", cells.edges, 0, 400));
  const bool shaded = call.finite("enable_shading", cells.shading) > 0;
  const Regions panes = panes_of(study, edges);
  const Window window{study, panes, region_means(panes, study.picture), features_of(study.picture)};
  const Outlines outlines = study.to_photo(outlines_of(panes, 1.4F, Sides::curved));

  cv::Mat canvas = copy_of(study.photo);
  draw_in_order(canvas, outlines.rings.size(), [&](std::size_t index, Marks& marks) {
    const Ring& ring = outlines.rings[index];
    fill_ring(marks, ring.path, glass_colour(window.means[ring.region]));
  });
  cv::Mat3b painting = painting_of(window);
  if (shaded) add_shading(window, painting);
  const cv::Mat paint = study.enlarged(painting);
  for_each_strip(canvas.rows, [&](cv::Range rows) {
    // Paint of 128 changes nothing: glass of 200 under paint of 100 becomes 172.
    cv::addWeighted(canvas.rowRange(rows), 1, paint.rowRange(rows), 1, -128, canvas.rowRange(rows));
  });
  // Finer panes get thinner leads, down to 1.3 grains. For a side of 630 that is 3 grains when
  // `edges` is 0.
  const float width = study.pixels(std::max(1.3F, study.side / (210 + edges)));
  draw_leading(window, outlines, width, shaded, canvas);
  call.write(destination, canvas);
}

}  // namespace quorle::host
