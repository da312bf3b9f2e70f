/*
 * Draws the contours at the pen's level, either as plain lines or as separate beads strung along
 * them. Both entry points build a ContourSheet from the source, settle the full list of marks, and
 * only then pass the canvas to draw_in_order, whose callback draws the mark for one index. Beads
 * have to be placed one after another beforehand, because whether one fits depends on those that
 * took their places earlier.
 */
#include <numbers>

#include "host/contours.h"
#include "opencv_host/contours/contour_sheet.h"

namespace quorle::host {
namespace {

// In units. Anything shorter is a speck.
constexpr float shortest_contour = 8;

struct Bead {
  cv::Point2f centre;
  float angle;
  std::uint32_t key;
};

// Where contours run close together, the longer one keeps its beads.
std::vector<Bead> string_beads(const ContourSheet& sheet, float diameter, float space) {
  std::vector<Bead> beads;
  // Less than a full diameter, so that a bend does not cost beads. With a diameter of 10 and no
  // space, places lie 10 apart along the contour, and two that a curve brings to 9 still pass the
  // limit of 8.5.
  Spacing spacing(sheet.size(), 0.85F * diameter);
  for (const Path& contour : sheet.contours(sheet.level(), shortest_contour * sheet.scale())) {
    const Path places = evenly_spaced(contour, diameter + space);
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (!spacing.claim(places[i])) continue;
      beads.push_back({places[i], angle_of(tangent_at(places, i)), key_of(places[i])});
    }
  }
  return beads;
}

Path bead_outline(const Bead& bead, BeadShape shape, float radius) {
  switch (shape) {
    case BeadShape::circle:
      return regular_polygon(bead.centre, radius, 8 + cvRound(5 * std::sqrt(radius)));
    case BeadShape::square:
      return regular_polygon(bead.centre, 1.2F * radius, 4,
                             bead.angle + std::numbers::pi_v<float> / 4);
    default: return regular_polygon(bead.centre, 1.25F * radius, 3, bead.angle);
  }
}

}  // namespace

void draw_contours(Image source, Image destination, ContourPen pen) {
  const Call call("draw_contours");
  const ContourSheet sheet(call, source, pen);
  const std::vector<Path> contours =
      sheet.contours(sheet.level(), shortest_contour * sheet.scale());
  draw_in_order(canvas_of(call, destination), contours.size(), [&](std::size_t i, Marks& marks) {
    sheet.add_line(marks, contours[i], sheet.thickness(), key_of(contours[i].front()));
  });
}

void draw_contours_shape(Image source, Image destination, ContourPen pen, Beads beads) {
  const Call call("draw_contours_shape");
  const ContourSheet sheet(call, source, pen);
  const float radius = 1 + sheet.thickness();
  const auto space = static_cast<float>(call.clamped("the spacing", beads.spacing, 0, 1e4) / 5);
  const auto line = static_cast<float>(call.clamped("the fill", beads.fill, 0, radius));
  const std::vector<Bead> strung = string_beads(sheet, 2 * radius, space * sheet.scale());
  draw_in_order(canvas_of(call, destination), strung.size(), [&](std::size_t i, Marks& marks) {
    // The outline is pulled in by half the line, so the bead keeps its size. A circle of radius 5
    // with a line of 2 is traced at 4 and reaches 5; with the largest line, 5, it is traced at 2.5
    // and fills to the centre.
    const Path outline = bead_outline(strung[i], beads.shape, radius - line / 2);
    const Ink ink{sheet.colour_at(strung[i].centre, strung[i].key)};
    if (line > 0) {
      marks.outline(outline, line, ink);
    } else {
      marks.polygon(outline, ink);
    }
  });
}

}  // namespace quorle::host
