#include <array>
#include <map>

#include <opencv2/imgproc.hpp>

#include "host/cells.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/edges/edge_strength.h"
#include "opencv_host/regions/pigments.h"
#include "opencv_host/regions/study.h"

namespace quorle::host {
namespace {

using Triangle = std::array<cv::Point2f, 3>;

// How many times further apart the corners are on flat ground than on an edge.
constexpr float flat_spread = 5;

struct Candidate {
  cv::Point at;
  float strength;
};

// The strongest pixel of every small block, strongest first. A little noise orders flat ground.
std::vector<Candidate> candidates_of(const cv::Mat1b& strengths) {
  constexpr int block = 3;
  std::vector<Candidate> candidates;
  for (int top = 0; top < strengths.rows; top += block) {
    for (int left = 0; left < strengths.cols; left += block) {
      Candidate best{{left, top}, 0};
      for (int y = top; y < std::min(top + block, strengths.rows); ++y) {
        for (int x = left; x < std::min(left + block, strengths.cols); ++x) {
          if (strengths(y, x) > best.strength) best = {{x, y}, static_cast<float>(strengths(y, x))};
        }
      }
      candidates.push_back({best.at, best.strength + unit_noise(left, top, 1)});
    }
  }
  std::ranges::stable_sort(candidates, std::greater(), &Candidate::strength);
  return candidates;
}

// The corners placed so far, filed in square cells as wide as the farthest that a corner keeps
// others off, so that only those of the nine cells around a place need be looked at.
class Darts {
 public:
  Darts(cv::Size size, int reach)
      : reach_(reach),
        columns_((size.width + 1) / reach + 1),
        cells_(columns_ * ((size.height + 1) / reach + 1)) {}

  void add(cv::Point at) { cells_[cell_of(at.x) + columns_ * cell_of(at.y)].push_back(at); }

  // The squared distance to the nearest corner whose square of twice `reach` a side holds the
  // place, and at most the square of `reach`.
  int nearest(cv::Point at) const {
    int nearest = reach_ * reach_;
    const int rows = static_cast<int>(cells_.size()) / columns_;
    for (int row = std::max(cell_of(at.y) - 1, 0); row <= std::min(cell_of(at.y) + 1, rows - 1);
         ++row) {
      for (int column = std::max(cell_of(at.x) - 1, 0);
           column <= std::min(cell_of(at.x) + 1, columns_ - 1); ++column) {
        for (const cv::Point corner : cells_[column + columns_ * row]) {
          const cv::Point apart = at - corner;
          if (apart.x < -reach_ || apart.x >= reach_ || apart.y < -reach_ || apart.y >= reach_)
            continue;
          nearest = std::min(nearest, apart.dot(apart));
        }
      }
    }
    return nearest;
  }

 private:
  // Corners may lie one pixel outside the picture.
  int cell_of(int at) const { return (at + 1) / reach_; }

  int reach_;
  int columns_;
  std::vector<std::vector<cv::Point>> cells_;
};

// Dart throwing, the strongest edges first: corners string out along the edges `spacing` apart,
// and the others keep further off, so that the triangles' sides come to lie on the edges.
Path corners_of(const cv::Mat3b& picture, float spacing) {
  const cv::Mat1b strengths = edge_strength(picture, 1.2, 0.7, Channels::largest);
  const auto typical = static_cast<float>(std::max(cv::mean(strengths)[0], 4.0));
  const int reach = cvCeil(flat_spread * spacing);
  Darts darts(picture.size(), reach);
  Path corners;
  const auto add = [&](cv::Point at) {
    darts.add(at);
    corners.push_back(at);
  };

  // A frame of corners just outside the picture makes the triangles cover all of it.
  const std::array<cv::Point, 5> frame{
      {{-1, -1}, {picture.cols, -1}, {picture.cols, picture.rows}, {-1, picture.rows}, {-1, -1}}};
  for (int side = 0; side < 4; ++side) {
    const cv::Point2f along = frame[side + 1] - frame[side];
    const int steps = cvCeil(length_of(along) / (3 * spacing));
    for (int step = 0; step < steps; ++step) add(frame[side] + cv::Point(along * step / steps));
  }
  for (const auto& [at, strength] : candidates_of(strengths)) {
    const float room = spacing * (1 + (flat_spread - 1) * std::exp(-strength / typical));
    if (darts.nearest(at) >= room * room) add(at);
  }
  return corners;
}

float area_of(const Triangle& t) { return (t[1] - t[0]).cross(t[2] - t[0]) / 2; }

// With their corners in clockwise order.
std::vector<Triangle> delaunay(const Path& corners, cv::Size size) {
  const int margin = 4 * (size.width + size.height);
  cv::Subdiv2D mesh(cv::Rect(-margin, -margin, 2 * margin, 2 * margin));
  mesh.insert(corners);
  std::vector<cv::Vec6f> listed;
  mesh.getTriangleList(listed);
  std::vector<Triangle> triangles;
  for (const cv::Vec6f& t : listed) {
    Triangle& triangle =
        triangles.emplace_back(Triangle{{{t[0], t[1]}, {t[2], t[3]}, {t[4], t[5]}}});
    if (area_of(triangle) < 0) std::swap(triangle[1], triangle[2]);
  }
  return triangles;
}

struct Facet {
  cv::Vec3f colour;
  float error;        // the squared distance from that colour, summed over the area
  cv::Point2f worst;  // the place that is least like it
};

Facet facet_of(const Study& study, const Triangle& t) {
  constexpr int steps = 5;
  constexpr int count = steps * (steps + 1) / 2;
  std::array<cv::Point, count> samples;
  Facet facet{};
  for (int i = 0, next = 0; i < steps; ++i) {
    for (int j = 0; i + j < steps; ++j, ++next) {
      samples[next] = study.pixel_at(
          t[0] + ((t[1] - t[0]) * (i + 0.33F) + (t[2] - t[0]) * (j + 0.33F)) / steps);
      facet.colour += cv::Vec3f(study.picture(samples[next])) * (1.0F / count);
    }
  }
  float furthest = -1;
  for (const cv::Point sample : samples) {
    const cv::Vec3f apart = cv::Vec3f(study.picture(sample)) - facet.colour;
    facet.error += apart.dot(apart) * area_of(t) / count;
    if (apart.dot(apart) > furthest) facet.worst = sample;
    furthest = std::max(furthest, apart.dot(apart));
  }
  return facet;
}

std::vector<Facet> facets_of(const Study& study, const std::vector<Triangle>& triangles) {
  std::vector<Facet> facets(triangles.size());
  for_each_index(static_cast<int>(triangles.size()),
                 [&](int index) { facets[index] = facet_of(study, triangles[index]); });
  return facets;
}

// One more corner in each triangle that hides something, such as an eye.
void add_missed_detail(const Study& study, const std::vector<Triangle>& triangles, float spacing,
                       Path& corners) {
  constexpr float tolerated = 34;  // levels
  const std::vector<Facet> facets = facets_of(study, triangles);
  for (std::size_t index = 0; index < triangles.size(); ++index) {
    const float area = area_of(triangles[index]);
    if (area > spacing * spacing / 3 && facets[index].error > tolerated * tolerated * area)
      corners.push_back(facets[index].worst);
  }
}

bool plump(const Triangle& t) {
  const float longest =
      std::max({length_of(t[1] - t[0]), length_of(t[2] - t[1]), length_of(t[0] - t[2])});
  return area_of(t) > 0.07F * longest * longest;
}

// Swaps the diagonal of two triangles wherever that fits the picture better (Dyn, Levin and Rippa
// 1990).
void flip_towards_edges(const Study& study, std::vector<Triangle>& triangles) {
  const auto key = [](cv::Point2f a, cv::Point2f b) { return std::array{a.x, a.y, b.x, b.y}; };
  std::map<std::array<float, 4>, std::pair<int, int>> owners;  // a triangle and which of its sides
  std::vector<bool> flipped(triangles.size());
  // A triangle changes only when it flips, and then it is done with.
  std::vector<float> errors;
  for (const Facet& facet : facets_of(study, triangles)) errors.push_back(facet.error);
  const auto error = [&](const Triangle& t) { return facet_of(study, t).error; };
  for (int index = 0; index < std::ssize(triangles); ++index) {
    for (int side = 0; side < 3 && !flipped[index]; ++side) {
      Triangle& own = triangles[index];
      const cv::Point2f a = own[side];
      const cv::Point2f b = own[(side + 1) % 3];
      const auto across = owners.extract(key(b, a));
      if (!across) owners[key(a, b)] = {index, side};
      if (!across || flipped[across.mapped().first]) continue;
      const auto [other_index, other_side] = across.mapped();
      Triangle& other = triangles[other_index];
      const Triangle first{own[(side + 2) % 3], a, other[(other_side + 2) % 3]};
      const Triangle second{first[2], b, first[0]};
      if (!plump(first) || !plump(second)) continue;
      if (error(first) + error(second) >= 0.85F * (errors[index] + errors[other_index])) continue;
      own = first;
      other = second;
      flipped[index] = flipped[other_index] = true;
    }
  }
}

// How far the facet turns to a light at the top left, about -1 to 1, with its corners at random
// heights.
float tilt_of(const Triangle& t) {
  const cv::Point2f slope = quarter_turn(t[2] - t[1]) * chance_at(t[0], 2) +
                            quarter_turn(t[0] - t[2]) * chance_at(t[1], 2) +
                            quarter_turn(t[1] - t[0]) * chance_at(t[2], 2);
  return std::tanh((slope.x + slope.y) / std::sqrt(8 * area_of(t) + 1));
}

}  // namespace

void polygonal(Image source, Image destination, Cells cells) {
  const Call call("polygonal");
  call.check_offered(Optional::polygonal);
  const Study study(call.read(source), 0.3F);
  const auto edges = static_cast<float>(call.clamped("edges", cells.edges, 0, 400));
  const bool shaded = call.finite("enable_shading", cells.shading) > 0;
  const float spacing = std::max(2.0F, study.side / (22 + 7 * std::sqrt(edges)));
  Path corners = corners_of(study.picture, spacing);
  std::vector<Triangle> triangles = delaunay(corners, study.picture.size());
  for (int round = 0; round < 2; ++round) {
    add_missed_detail(study, triangles, spacing, corners);
    triangles = delaunay(corners, study.picture.size());
  }
  flip_towards_edges(study, triangles);

  cv::Mat canvas = copy_of(study.photo);
  draw_in_order(canvas, triangles.size(), [&](std::size_t index, Marks& marks) {
    const Triangle& triangle = triangles[index];
    const cv::Vec3f colour = vivid(facet_of(study, triangle).colour, 1.12F);
    const cv::Vec3f light = lifted(colour, 90) * (shaded ? 0.075F * tilt_of(triangle) : 0);
    fill_ring(marks, study.to_photo(Path(triangle.begin(), triangle.end())), colour + light);
  });
  call.write(destination, canvas);
}

}  // namespace quorle::host
