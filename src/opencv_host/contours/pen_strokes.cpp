// The three hands that draw contours with a pen alone.
#include "host/contours.h"
#include "opencv_host/contours/hand_strokes.h"
#include "opencv_host/core/noise.h"

namespace quorle::host {
namespace {

// The ends of the stroke's segments. A short stroke, which may be a whole loop, gets three.
Path corners_of(const HandStroke& stroke) {
  // The ends of a loop coincide, so a single segment would shrink it to a point and two would run
  // out and back along one line.
  const int segments = std::max(stroke.segments, 3);
  return evenly_spaced(stroke.path, length_of(stroke.path) / static_cast<float>(segments));
}

void add_sweep(const ContourSheet& sheet, const Hand& hand, const HandStroke& stroke,
               Marks& marks) {
  Path knots = hand.strayed(stroke, corners_of(stroke));
  // The pen comes in and flies off along the tangent.
  const cv::Point2f lead = knots[0] + (knots[0] - knots[1]) * 0.5F;
  // The exit is longer than the entry: where the end segments are 20 long, the pen starts 10
  // before the first corner and leaves 16 past the last.
  knots.push_back(knots.back() + (knots.back() - knots[knots.size() - 2]) * 0.8F);
  knots.insert(knots.begin(), lead);
  const Path curve = curve_through(knots);
  // The tapered line takes one thickness, so the weight is averaged over the whole stretch of
  // contour. It is measured on the contour itself, not on the strayed knots, so the noise does not
  // change it.
  float weight = 0;
  for (const cv::Point2f point : stroke.path) weight += hand.weight_at(stroke, point);
  weight /= static_cast<float>(stroke.path.size());
  const Ink ink{sheet.colour_at(stroke.path[stroke.path.size() / 2], stroke.key), 0.9F};
  marks.tapered_line(curve, 1.3F * sheet.thickness() * weight, ink, 0);
}

void add_ruled(const ContourSheet& sheet, const Hand& hand, const HandStroke& stroke,
               Marks& marks) {
  const Path on_contour = corners_of(stroke);
  const Path corners = hand.strayed(stroke, on_contour);
  for (std::size_t i = 1; i < corners.size(); ++i) {
    // Both ends run past their corners by the same share, so neighbouring lines cross there. A
    // noise of 0.5 gives 0.19, which is 3.8 at each end of a segment 20 long.
    const float share = 0.08F + 0.22F * unit_noise(static_cast<int>(i), 3, stroke.key);
    const cv::Point2f overshoot = (corners[i] - corners[i - 1]) * share;
    // Straying keeps the number and order of the points, so one index finds a corner and its place
    // on the contour. Weight and colour are taken from the latter.
    const float weight =
        (hand.weight_at(stroke, on_contour[i - 1]) + hand.weight_at(stroke, on_contour[i])) / 2;
    const Ink ink{sheet.colour_at(on_contour[i], stroke.key), 0.9F};
    marks.line(corners[i - 1] - overshoot, corners[i] + overshoot, sheet.thickness() * weight, ink);
  }
}

// Short slanting ticks that reach into the dark side, where the edge faces their way.
void add_hatching(const ContourSheet& sheet, const Hand& hand, const HandStroke& stroke,
                  Marks& marks) {
  const cv::Point2f slant = heading(-0.9F);
  // A thick pen spreads the ticks so that they stay apart: at scale 1 a thickness of 2 leaves the
  // pitch at 3.5, while 4 widens it to 5.2.
  const float pitch = std::max(3.5F * sheet.scale(), 1.3F * sheet.thickness());
  const Path feet = evenly_spaced(stroke.path, pitch);
  for (std::size_t i = 0; i < feet.size(); ++i) {
    // The cosine between the slant and the stroke's normal. Below 0.5, more than 60 degrees off, a
    // tick would run too nearly along the edge and is left out.
    const float facing = -quarter_turn(tangent_at(feet, i)).dot(slant);
    if (std::abs(facing) < 0.5F) continue;
    const float weight = hand.weight_at(stroke, feet[i]);
    const float length = (7 + 6 * unit_noise(static_cast<int>(i), 4, stroke.key)) * sheet.scale();
    // The sign of `facing` turns the tick round where needed, so that all ticks are parallel yet
    // reach to the same side of the stroke. With -0.8, a length of 10 and a weight of 1, the tip
    // lies 8 back against the slant.
    const cv::Point2f tip = feet[i] + slant * (facing * length * weight);
    // A tick that crosses a narrow dark part and comes out in lighter tone is dropped.
    if (sheet.tone_at(tip) > sheet.tone_at(feet[i])) continue;
    const float widths[] = {0.45F * sheet.thickness() * weight, 0.1F * sheet.thickness()};
    sheet.add_line(marks, Path{feet[i], tip}, widths, stroke.key);
  }
}

void add_tracing(const ContourSheet& sheet, const Hand& hand, const HandStroke& stroke,
                 Marks& marks) {
  const cv::Point2f nib = heading(-0.7F);
  const Path on_contour =
      evenly_spaced(stroke.path, std::max(2 * sheet.scale(), sheet.thickness() / 3));
  const Path path = hand.strayed(stroke, on_contour);
  std::vector<float> widths(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto from_end = static_cast<float>(std::min(i, path.size() - 1 - i));
    // The pen presses harder over the first points and eases off over the last: 0.4, 0.6, 0.8,
    // then 1 from the fourth point in.
    const float pressure = std::min(0.4F + 0.2F * from_end, 1.0F);
    // A broad nib held at a fixed angle: 0.3 where the path runs along it, up to 1.3 where it runs
    // straight across.
    const float breadth = 0.3F + std::abs(static_cast<float>(nib.cross(tangent_at(path, i))));
    widths[i] = sheet.thickness() * breadth * pressure * hand.weight_at(stroke, on_contour[i]);
  }
  sheet.add_line(marks, path, widths, stroke.key);
  // Only the pass at the level itself and the first one below it get ticks.
  if (stroke.pass < 2) add_hatching(sheet, hand, stroke, marks);
}

struct Style {
  std::string_view primitive;
  float segment_length;
  void (*add)(const ContourSheet&, const Hand&, const HandStroke&, Marks&);
};

void draw_in_style(Style style, Image source, Image destination, ContourPen pen,
                   ContourStrokes strokes) {
  const Call call(style.primitive);
  const ContourSheet sheet(call, source, pen);
  // The hand keeps a reference to the sheet, so the sheet must be declared first and outlive it.
  const Hand hand(call, sheet, strokes, style.segment_length);
  draw_in_order(
      canvas_of(call, destination), hand.strokes().size(),
      [&](std::size_t i, Marks& marks) { style.add(sheet, hand, hand.strokes()[i], marks); });
}

}  // namespace

void draw_contours_bezier(Image source, Image destination, ContourPen pen, ContourStrokes strokes) {
  // With segments of 18 units, asking for five aims at strokes of 90 units, which chance then
  // varies.
  draw_in_style({"draw_contours_bezier", 18, add_sweep}, source, destination, pen, strokes);
}

void draw_contours_poly(Image source, Image destination, ContourPen pen, ContourStrokes strokes) {
  draw_in_style({"draw_contours_poly", 22, add_ruled}, source, destination, pen, strokes);
}

void draw_contours_trace(Image source, Image destination, ContourPen pen, ContourStrokes strokes) {
  draw_in_style({"draw_contours_trace", 12, add_tracing}, source, destination, pen, strokes);
}

}  // namespace quorle::host
