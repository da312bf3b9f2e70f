// Segments drawn by hand: filled with crayon, and outlined with chalk.
#include <array>

#include "opencv_host/core/forms.h"
#include "opencv_host/regions/pigments.h"
#include "opencv_host/regions/traced_segments.h"

namespace quorle::host {
namespace {

// Lengths are in pixels.
struct Hatching {
  float angle;
  float spacing;
  float width;
  Ink ink;
};

// Where the parallel lines cross the ring's sides: a line's number and the distance along it.
std::vector<std::pair<int, float>> crossings_of(PathView ring, cv::Point2f along, float spacing) {
  // Distances across the lines are counted in spacings, so line n lies where the product is n
  // exactly.
  const cv::Point2f across = quarter_turn(along) / spacing;
  std::vector<std::pair<int, float>> crossings;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const cv::Point2f a = ring[i];
    const cv::Point2f b = ring[(i + 1) % ring.size()];
    const float from = a.dot(across);
    const float to = b.dot(across);
    for (int line = cvCeil(std::min(from, to)); line < cvCeil(std::max(from, to)); ++line)
      crossings.emplace_back(line, (a + (b - a) * ((line - from) / (to - from))).dot(along));
  }
  std::ranges::sort(crossings);
  return crossings;
}

// Short strokes, none quite parallel to the next or as hard, that overshoot the ring a little.
void hatch(Marks& marks, PathView ring, const Hatching& hatching) {
  const cv::Point2f along = heading(hatching.angle);
  const auto crossings = crossings_of(ring, along, hatching.spacing);
  // The crossings are sorted by line and then by distance, so two neighbours are where a line
  // enters the ring and where it leaves.
  for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
    const auto [line, first] = crossings[i];
    const float last = crossings[i + 1].second;
    for (float start = first; start < last;) {
      const auto chance = [&](int seed) {
        return signed_noise(line, cvRound(start / hatching.spacing), seed);
      };
      // With noise from -1 to 1 a stroke is 7 to 21 spacings long. The length has to stay above 0,
      // or start would never reach last.
      const float end = std::min(last, start + hatching.spacing * (14 + 7 * chance(1)));
      // The two ends draw on different seeds, 2 and 3 against 4 and 5, which tilts the stroke
      // against its neighbours.
      const auto point = [&](float distance, int seed) {
        return along * (distance + hatching.width * chance(seed) / 2) +
               quarter_turn(along) * (hatching.spacing * (line + 0.5F * chance(seed + 1)));
      };
      const Ink ink{hatching.ink.colour * (1 + 0.1F * chance(6)),
                    hatching.ink.opacity * (0.8F + 0.2F * chance(7))};
      marks.line(std::array{point(start, 2), point(end, 4)},
                 std::array{hatching.width, 0.6F * hatching.width}, ink);
      // The next stroke starts from the planned end, not the shaken one, so the strays do not add
      // up.
      start = end;
    }
  }
}

// A line as a hand follows it: it strays, and swells with the pressure.
void sketch_line(Marks& marks, PathView path, float width, float stray, float grain, Ink ink,
                 std::uint32_t seed) {
  Path line = evenly_spaced(path, 3 * grain);
  std::vector<float> widths;
  for (cv::Point2f& point : line) {
    // The noise depends on where a point lies, not on its number in the path, so lines that meet
    // in a point are moved alike there if seed and grain agree.
    const cv::Point2f at = point / (14 * grain);
    // Three numbers for each seed: 1 uses 3 to 5 and 2 uses 6 to 8, so two passes over a path
    // differ.
    const auto noise = [&](int which) { return smooth_noise(at.x, at.y, 3 * seed + which) - 0.5F; };
    point += cv::Point2f(noise(0), noise(1)) * (2 * stray);
    widths.push_back(width * (1 + noise(2)));
  }
  marks.line(line, widths, ink);
}

// Lets the ground show in the pits of the paper, by up to `depth` of the way.
void show_tooth(cv::Mat& canvas, const cv::Vec3f& ground, float grain, float depth) {
  // One patch of noise, no larger than the canvas, is worked out once and repeated over it.
  cv::Mat1f pits(std::min(canvas.rows, 397), std::min(canvas.cols, 431));
  const float scale = 1 / (0.5F + 0.7F * grain);
  for_each_row(pits.rows, [&](int y) {
    for (int x = 0; x < pits.cols; ++x)
      pits(y, x) = depth * ramp(0.5F, 0.95F,
                                smooth_noise((0.8F * x + 0.6F * y) * scale,
                                             (0.8F * y - 0.6F * x) * scale, 1));
  });
  for_each_row(canvas.rows, [&](int y) {
    auto* row = canvas.ptr<cv::Vec3b>(y);
    const float* pit = pits[y % pits.rows];
    for (int x = 0, column = 0; x < canvas.cols; ++x) {
      for (int c = 0; c < 3; ++c)
        row[x][c] = to_byte(row[x][c] + (ground[c] - row[x][c]) * pit[column]);
      if (++column == pits.cols) column = 0;
    }
  });
}

// Right-handed, and different in each segment.
float hatching_angle(const RegionMeans& segment) {
  return -0.8F + 0.9F * chance_at(segment.centre, 1);
}

}  // namespace

void txt_draw(Image source, Image destination, const Tracing& tracing) {
  const Call call("txt_draw");
  const TracedSegments traced(call, source, tracing, Curve::polygon, 10);
  const Study& study = traced.study;
  const cv::Vec3f paper(238, 246, 250);
  cv::Mat canvas = copy_of(study.photo);
  // Borders are drawn after all the fills, which would otherwise cover the half of a line on their
  // side, and the tooth comes last so that it pits both.
  traced.draw_rings(canvas, [&](const Ring& ring, Marks& marks) {
    const RegionMeans& segment = traced.means_of(ring);
    const cv::Vec3f crayon = vivid(segment.colour, 1.35F);
    // Pale crayon lets more paper through: the share is 0.2 for black and 0.65 for white.
    fill_ring(marks, ring.path, mix(crayon, paper, 0.2F + 0.45F * luma_of(crayon) / 255));
    hatch(marks, ring.path,
          {hatching_angle(segment), study.pixels(2.8), study.pixels(2.8), {crayon, 0.95F}});
    hatch(marks, ring.path,
          {hatching_angle(segment) + 0.35F,
           study.pixels(6),
           study.pixels(1.5),
           {crayon * 0.85F, 0.6F}});
  });
  draw_in_order(canvas, traced.outlines.borders.size(), [&](std::size_t index, Marks& marks) {
    const Boundary& border = traced.outlines.borders[index];
    const cv::Vec3f one = traced.means[border.region].colour;
    const cv::Vec3f other = traced.means[border.neighbour].colour;
    const Ink ink{vivid(luma_of(one) < luma_of(other) ? one : other, 1.4F) * 0.55F,
                  0.85F * traced.boldness_of(border)};
    sketch_line(marks, border.path, study.pixels(1.6), study.pixels(0.8), study.grain, ink, 1);
  });
  show_tooth(canvas, paper, study.grain, 0.35F);
  call.write(destination, canvas);
}

void txtcont(Image source, Image destination, const Tracing& tracing, double thickness,
             Curve curve) {
  const Call call("txtcont");
  const TracedSegments traced(call, source, tracing, curve, 10);
  const Study& study = traced.study;
  const float width = study.pixels(call.clamped("thickness", thickness, 0.5, 30));
  const auto chalk = [](const cv::Vec3f& colour) { return lifted(vivid(colour, 1.8F), 64) * 1.2F; };
  cv::Mat canvas = filled(study.photo.size(), CV_8UC3, {});
  traced.draw_rings(canvas, [&](const Ring& ring, Marks& marks) {
    const RegionMeans& segment = traced.means_of(ring);
    // The opacity of the chalk goes with the square of the brightest channel: 255 gives 0.7 and
    // 128 about 0.18, so dark segments stay nearly black.
    const float light = std::max({segment.colour[0], segment.colour[1], segment.colour[2]}) / 255;
    marks.polygon(ring.path, {segment.colour * 0.14F});
    hatch(marks, ring.path,
          {hatching_angle(segment),
           study.pixels(4),
           study.pixels(1.5),
           {chalk(segment.colour), 0.7F * light * light}});
  });
  draw_in_order(canvas, traced.outlines.borders.size(), [&](std::size_t index, Marks& marks) {
    const Boundary& border = traced.outlines.borders[index];
    const cv::Vec3f one = traced.means[border.region].colour;
    const cv::Vec3f other = traced.means[border.neighbour].colour;
    // On the black ground the lighter side gives the colour, the reverse of txt_draw.
    const cv::Vec3f colour = chalk(luma_of(one) > luma_of(other) ? one : other);
    const float pressure = 0.2F + 0.8F * traced.boldness_of(border);
    sketch_line(marks, border.path, width, study.pixels(0.7), study.grain, {colour, pressure}, 1);
    // A second, fainter pass at half the width; its stray grows with the width so that it still
    // shows beside a thick first line.
    sketch_line(marks, border.path, width / 2, study.pixels(2) + width / 2, study.grain,
                {colour, pressure / 2}, 2);
  });
  show_tooth(canvas, {}, study.grain, 0.8F);
  call.write(destination, canvas);
}

}  // namespace quorle::host
