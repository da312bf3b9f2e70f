/*
 * Collects lines, polygons and stamps as marks, then draws them in strips of rows. Lines and
 * polygons append their vertices to one shared list, and `add_vertices_from` either turns the new
 * tail into a mark with a bounding box or drops it. `draw_all` uses the boxes to list each mark
 * under the bands it touches, in the order of adding, so later marks lie on top. Stamps keep a
 * pointer to their sprite, which must outlive the drawing.
 */
#include "opencv_host/drawing/marks.h"

#include <array>
#include <cmath>

#include "opencv_host/drawing/band.h"

namespace quorle::host {
namespace {

constexpr int band_rows = 32;

// Nothing is drawn that reaches further than this, so squares of distances stay finite and
// coordinates fit an int.
constexpr float farthest = 1e8F;

// Comparisons with NaN are false, so NaN is refused here along with infinities.
bool in_reach(float value) { return std::abs(value) < farthest; }

bool visible(Ink ink) {
  return ink.opacity > 0 && in_reach(ink.colour[0]) && in_reach(ink.colour[1]) &&
         in_reach(ink.colour[2]);
}

Ink held_in_range(Ink ink) {
  for (float& level : ink.colour.val) level = std::clamp(level, 0.0F, 255.0F);
  return {ink.colour, std::min(ink.opacity, 1.0F)};
}

}  // namespace

// Marks refer to vertices by index, as the list may move when it grows. One bad vertex drops the
// whole shape, and so does an empty tail. The margin around each vertex matches the reach in
// `Band::cover_piece`; a smaller one would clip the soft edge.
template <typename Shape>
void Marks::add_vertices_from(std::size_t first, Ink ink) {
  cv::Point2f low(farthest, farthest);
  cv::Point2f high = -low;
  bool sound = visible(ink) && vertices_.size() > first;
  for (const auto& [at, radius] : std::span(vertices_).subspan(first)) {
    sound = sound && in_reach(at.x) && in_reach(at.y) && in_reach(radius);
    const float reach = std::max(radius, 0.5F) + 0.5F;
    low = {std::min(low.x, at.x - reach), std::min(low.y, at.y - reach)};
    high = {std::max(high.x, at.x + reach), std::max(high.y, at.y + reach)};
  }
  if (!sound) return vertices_.resize(first);
  marks_.push_back({Shape{first, vertices_.size() - first}, held_in_range(ink), {low, high}});
}

// A piece costs the square of the width, so a thick line skips the points that it would hide.
template <typename WidthAt>
void Marks::add_line(PathView path, const WidthAt& width_at, Ink ink) {
  const std::size_t first = vertices_.size();
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Asked for at every index, in order, even if the point is then skipped: `tapered_line` adds
    // up the distance inside this call.
    const float radius = std::max(width_at(i), 0.0F) / 2;
    if (i > 0 && i + 1 < path.size()) {
      const cv::Point2f step = path[i] - vertices_.back().at;
      // Skips points within half a radius of the last one kept: under 2 pixels for a width of 8.
      // Both ends are kept.
      if (step.dot(step) < radius * radius / 4) continue;
    }
    vertices_.push_back({path[i], radius});
  }
  // A band draws pieces between pairs of vertices, so a lone point is doubled to show as a dot.
  if (path.size() == 1) vertices_.push_back(vertices_.back());
  add_vertices_from<Line>(first, ink);
}

void Marks::line(PathView path, float width, Ink ink) {
  if (width > 0)
    add_line(
        path, [&](std::size_t) { return width; }, ink);
}

void Marks::line(cv::Point2f from, cv::Point2f to, float width, Ink ink) {
  line(std::array{from, to}, width, ink);
}

void Marks::line(PathView path, std::span<const float> widths, Ink ink) {
  add_line(
      path, [&](std::size_t i) { return widths[i]; }, ink);
}

void Marks::tapered_line(PathView path, float width, Ink ink, float tip) {
  const float length = length_of(path);
  if (!(length > 0 && in_reach(length))) return;
  constexpr std::size_t fewest_points = 5;
  // Widths are taken only at the points, so a line of two would be as thin as its tips throughout.
  // Ten steps give 11 points, which also ends the recursion.
  if (path.size() < fewest_points && length > 2 * fewest_points) {
    return tapered_line(evenly_spaced(path, length / (2 * fewest_points)), width, ink, tip);
  }
  float passed = 0;
  const auto width_at = [&](std::size_t i) {
    if (i > 0) passed += length_of(path[i] - path[i - 1]);
    const float off_centre = std::min(std::abs(2 * passed / length - 1), 1.0F);
    // `tip` is the fraction of the width left at the ends. With width 6 and tip 0, the middle is 6
    // wide and a quarter of the way along is 5.25.
    return width * (1 - (1 - tip) * off_centre * off_centre * off_centre);
  };
  add_line(path, width_at, ink);
}

void Marks::outline(PathView corners, float width, Ink ink) {
  if (corners.empty()) return;
  Path ring(corners.begin(), corners.end());
  ring.push_back(corners.front());
  line(ring, width, ink);
}

// A line fades with its width below one pixel; a dot has to fade with its area.
void Marks::disc(cv::Point2f centre, float radius, Ink ink) {
  line(centre, centre, 2 * radius, {ink.colour, ink.opacity * std::min(2 * radius, 1.0F)});
}

void Marks::add_ring(PathView corners) {
  if (corners.size() < 3) return;
  // The radius of -1 marks the start of a ring: `Band::cover_polygon` draws no edge to it, so
  // rings stay apart. Starting at the last corner makes the next edge close the ring.
  vertices_.push_back({corners.back(), -1});
  for (const cv::Point2f corner : corners) vertices_.push_back({corner, 0});
}

void Marks::polygon(PathView corners, Ink ink) {
  const std::size_t first = vertices_.size();
  add_ring(corners);
  add_vertices_from<Polygon>(first, ink);
}

void Marks::polygon(std::span<const Path> rings, Ink ink) {
  const std::size_t first = vertices_.size();
  // All rings share one mark, so that their windings add up: a ring inside another cuts a hole,
  // whichever way it runs.
  for (const Path& ring : rings) add_ring(ring);
  add_vertices_from<Polygon>(first, ink);
}

void Marks::stamp(const Sprite& sprite, Placement placement, Ink ink, Tint tint) {
  const auto [centre, size, angle] = placement;
  constexpr float smallest = 0.01F;
  if (!(visible(ink) && size.width > smallest && size.height > smallest && in_reach(size.width) &&
        in_reach(size.height) && in_reach(centre.x) && in_reach(centre.y) && in_reach(angle))) {
    return;
  }
  // The sprite fades out over the half pixel of its own that lies beyond its edge.
  const cv::Mat& level = sprite.level_for(size);
  // `size` spans all but two of the level's columns: with 66 columns, a width of 64 grows to 65.
  const float width = size.width * (1 + 1 / static_cast<float>(level.cols - 2));
  const float height = size.height * (1 + 1 / static_cast<float>(level.rows - 2));
  const cv::Point2f axis = heading(angle);
  const cv::Point2f reach((std::abs(axis.x) * width + std::abs(axis.y) * height) / 2,
                          (std::abs(axis.y) * width + std::abs(axis.x) * height) / 2);
  marks_.push_back(
      {Stamp{&sprite, placement, tint}, held_in_range(ink), {centre - reach, centre + reach}});
}

void Marks::draw_all(std::span<const Marks> lists, cv::Mat& canvas) {
  struct Listed {
    const Marks* list;
    const Mark* mark;
  };
  std::vector<std::vector<Listed>> by_band((canvas.rows + band_rows - 1) / band_rows);
  for (const Marks& list : lists) {
    for (const Mark& mark : list.marks_) {
      if (mark.box.br().x < 0 || mark.box.x > static_cast<float>(canvas.cols)) continue;
      const int top = std::max(cvFloor(mark.box.y), 0);
      const int bottom = std::min(cvFloor(mark.box.br().y), canvas.rows - 1);
      if (top > bottom) continue;
      // A mark over rows 20 to 70 is listed in bands 0, 1 and 2; each `Band` clips it to its own
      // rows.
      for (int band = top / band_rows; band <= bottom / band_rows; ++band) {
        by_band[band].push_back({&list, &mark});
      }
    }
  }
  const auto draw_band = [&](cv::Range rows) {
    // Relies on strips that start at multiples of `band_rows`; otherwise marks would be looked up
    // in the wrong band.
    const std::vector<Listed>& listed = by_band[rows.start / band_rows];
    if (listed.empty()) return;
    Band band(canvas, rows);
    for (const auto [list, mark] : listed) band.draw(*list, *mark);
  };
  for_each_strip(canvas.rows, draw_band, band_rows);
}

}  // namespace quorle::host
