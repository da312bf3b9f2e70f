#include "opencv_host/analysis/outlines.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

constexpr int outside = -1;

// A walk goes along the cracks between pixels; corner (x, y) is the top-left one of that pixel.
struct Step {
  cv::Point corner;
  int neighbour;  // the region on the left of the crack that starts here
  bool junction;
};

// Walks clockwise around the region that has its first pixel at `start`.
std::vector<Step> walk_around(const cv::Mat1i& labels, cv::Point start) {
  // Rightwards, down, left and up; and for each, the pixel ahead on the right.
  static const std::array<cv::Point, 4> moves{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
  static const std::array<cv::Point, 4> ahead{{{0, 0}, {-1, 0}, {-1, -1}, {0, -1}}};
  const cv::Rect frame({}, labels.size());
  const int region = labels(start);
  std::vector<Step> steps;
  cv::Point corner = start;
  int way = 0;
  do {
    std::array<int, 4> around{};
    for (int i = 0; i < 4; ++i)
      around[i] = frame.contains(corner + ahead[i]) ? labels(corner + ahead[i]) : outside;
    if (around[way] != region) {
      way = (way + 1) % 4;
    } else if (around[(way + 3) % 4] == region) {
      way = (way + 3) % 4;
    }
    int cracks = 0;
    for (int i = 0; i < 4; ++i) cracks += around[i] != around[(i + 1) % 4];
    const bool frame_corner = std::ranges::count(around, outside) == 3;
    steps.push_back({corner, around[(way + 3) % 4], cracks > 2 || frame_corner});
    corner += moves[way];
  } while (corner != start);
  return steps;
}

int area_inside(const std::vector<Step>& steps) {
  std::int64_t area = 0;
  for (std::size_t i = 0; i < steps.size(); ++i)
    area += steps[i].corner.x * (steps[(i + 1) % steps.size()].corner.y - steps[i].corner.y);
  return static_cast<int>(area);
}

// Takes the stairs out of a path of cracks and leaves its ends.
void relax(Path& path) {
  for (int pass = 0; pass < 3; ++pass) {
    cv::Point2f before = path.front();
    for (std::size_t i = 1; i + 1 < path.size(); ++i)
      before = std::exchange(path[i], (before + 2 * path[i] + path[i + 1]) / 4);
  }
}

// cv::approxPolyDP may move the ends of a path, which here belong to other borders too.
Path simplified(const Path& path, float tolerance) {
  Path corners{path.front()};
  std::vector<std::size_t> pending{path.size() - 1};
  for (std::size_t from = 0; !pending.empty();) {
    const cv::Point2f chord = path[pending.back()] - path[from];
    float widest = tolerance;
    std::size_t corner = from;
    for (std::size_t i = from + 1; i < pending.back(); ++i) {
      const cv::Point2f step = path[i] - path[from];
      const float along =
          std::clamp(step.dot(chord) / std::max(chord.dot(chord), 1e-6F), 0.0F, 1.0F);
      if (const float off = length_of(step - along * chord); off > widest) {
        widest = off;
        corner = i;
      }
    }
    if (corner != from) {
      pending.push_back(corner);
    } else {
      from = pending.back();
      pending.pop_back();
      corners.push_back(path[from]);
    }
  }
  return corners;
}

// A spline through the ends of a long straight side alone would bow it out; points along it keep
// the side straight and bend it only near its corners.
Path with_points_along(const Path& path, float longest) {
  Path dense;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const cv::Point2f step = path[i + 1] - path[i];
    const int pieces = std::max(1, static_cast<int>(std::ceil(length_of(step) / longest)));
    for (int piece = 0; piece < pieces; ++piece)
      dense.push_back(path[i] + step * (static_cast<float>(piece) / static_cast<float>(pieces)));
  }
  if (!path.empty()) dense.push_back(path.back());
  return dense;
}

// The regions on both sides walk a border in opposite directions and must get the same line.
Path shaped(Path cracks, float tolerance, Sides sides) {
  const auto key = [](cv::Point2f a, cv::Point2f b) { return std::tuple(a.y, a.x, b.y, b.x); };
  const bool backwards = key(cracks[0], cracks[1]) > key(cracks.back(), cracks[cracks.size() - 2]);
  if (backwards) std::ranges::reverse(cracks);
  const bool island = cracks.front() == cracks.back();
  // A short border keeps its bulge, so that a small region does not collapse into a line.
  const float bulge = std::min(0.09F + 0.008F * tolerance, 0.3F) * (island ? 0.38F : 1);
  tolerance = std::min(tolerance, bulge * static_cast<float>(cracks.size()));
  relax(cracks);
  Path path = simplified(cracks, tolerance);
  constexpr float longest_curved_side = 6;
  if (sides == Sides::curved) path = curve_through(with_points_along(path, longest_curved_side));
  if (backwards) std::ranges::reverse(path);
  return path;
}

struct Traced {
  Ring ring;
  std::vector<Boundary> borders;
};

Traced trace(const cv::Mat1i& labels, cv::Point start, float tolerance, Sides sides) {
  std::vector<Step> steps = walk_around(labels, start);
  std::ranges::rotate(steps, std::ranges::find_if(steps, &Step::junction));
  Traced traced{{{}, labels(start), area_inside(steps)}};
  const auto place = [&](std::size_t i) {
    return cv::Point2f(steps[i % steps.size()].corner) - cv::Point2f(0.5F, 0.5F);
  };
  for (std::size_t next = 0; next < steps.size();) {
    const int neighbour = steps[next].neighbour;
    Path cracks{place(next)};
    do {
      cracks.push_back(place(++next));
    } while (next < steps.size() && !steps[next].junction);
    Path path = shaped(std::move(cracks), tolerance, sides);
    traced.ring.path.insert(traced.ring.path.end(), path.begin(), path.end() - 1);
    // A region comes after the one that encloses it, so the later of the two always has the border.
    if (neighbour != outside && neighbour < traced.ring.region)
      traced.borders.push_back({std::move(path), traced.ring.region, neighbour});
  }
  return traced;
}

}  // namespace

Path rounded_off(PathView ring, float reach) {
  Path corners;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const cv::Point2f side = ring[(i + 1) % ring.size()] - ring[i];
    const int pieces = cvCeil(length_of(side) / (2 * reach));
    for (int piece = 0; piece < pieces; ++piece) corners.push_back(ring[i] + side * piece / pieces);
  }
  return curve_within(corners, Ends::closed);
}

Outlines outlines_of(const Regions& regions, float tolerance, Sides sides) {
  std::vector<cv::Point> starts;
  for (int y = 0; y < regions.labels.rows; ++y) {
    for (int x = 0; x < regions.labels.cols; ++x) {
      if (regions.labels(y, x) == std::ssize(starts)) starts.emplace_back(x, y);
    }
  }
  std::vector<Traced> traced(regions.count);
  for_each_index(regions.count, [&](int region) {
    traced[region] = trace(regions.labels, starts[region], tolerance, sides);
  });

  Outlines outlines;
  for (auto& [ring, borders] : traced) {
    outlines.rings.push_back(std::move(ring));
    std::ranges::move(borders, std::back_inserter(outlines.borders));
  }
  std::ranges::stable_sort(outlines.rings, std::greater(), &Ring::area);
  return outlines;
}

}  // namespace quorle::host
