// The method takes the edges one by one in the order of their steps. Most of them can be decided
// within one strip of rows, on all cores; those whose outcome might depend on another strip are put
// off, and replayed in order afterwards. The result is exactly that of the serial method.
#include "opencv_host/analysis/graph_segmentation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <span>
#include <utility>

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/noise.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// Steps are counted in eighths of a level, which lets a counting sort order them.
constexpr float ticks_per_level = 8;
constexpr int tick_count = 442 * 8;  // the diagonal of the colour cube

constexpr std::uint16_t no_edge = tick_count;

QUORLE_VECTORISED void measure_steps(const float* from, const float* to, int count,
                                     std::uint16_t* steps) {
  for (int x = 0; x < count; ++x) {
    const float blue = from[3 * x] - to[3 * x];
    const float green = from[3 * x + 1] - to[3 * x + 1];
    const float red = from[3 * x + 2] - to[3 * x + 2];
    const float step = std::sqrt(blue * blue + green * green + red * red);
    steps[2 * x] = static_cast<std::uint16_t>(static_cast<int>(step * ticks_per_level + 0.5F));
  }
}

// The step of every edge that starts in `rows`: at 2p from pixel p to the right, at 2p + 1 down.
std::vector<std::uint16_t> steps_of(const cv::Mat3b& picture, cv::Range rows, double sigma) {
  const cv::Mat kernel = cv::getGaussianKernel(2 * cvCeil(3 * sigma) + 1, sigma, CV_32F);
  cv::Mat smooth;
  cv::sepFilter2D(picture.rowRange(rows.start, std::min(rows.end + 1, picture.rows)), smooth,
                  CV_32F, kernel, kernel, {-1, -1}, 0, cv::BORDER_REPLICATE);
  std::vector<std::uint16_t> steps(2UL * rows.size() * picture.cols, no_edge);
  for (int y = 0; y < rows.size(); ++y) {
    const float* row = smooth.ptr<float>(y);
    std::uint16_t* out = &steps[2UL * y * picture.cols];
    measure_steps(row, row + 3, picture.cols - 1, out);
    if (y + 1 < smooth.rows) measure_steps(row, smooth.ptr<float>(y + 1), picture.cols, out + 1);
  }
  return steps;
}

struct SortedEdges {
  cv::Mat1i places;  // in the list of steps: by step, and in scan order within one
  std::vector<int> ends = std::vector<int>(tick_count + 1);  // of the places of each step
};

SortedEdges sorted_edges(const std::vector<std::uint16_t>& steps) {
  SortedEdges sorted{cv::Mat1i(1, static_cast<int>(steps.size()))};
  for (const std::uint16_t step : steps) ++sorted.ends[step];
  std::exclusive_scan(sorted.ends.begin(), sorted.ends.end(), sorted.ends.begin(), 0);
  for (int place = 0; place < std::ssize(steps); ++place)
    sorted.places(0, sorted.ends[steps[place]]++) = place;
  return sorted;
}

struct Edge {
  int step;
  int place;  // in the list of steps of the whole picture

  friend auto operator<=>(Edge, Edge) = default;
};
using Edges = std::vector<Edge>;

// Visits the edges of all strips, each list sorted by step, in the order of the serial method.
template <typename Visit>
void in_order(const std::vector<Edges>& strips, const Visit& visit) {
  std::vector<std::span<const Edge>> rests(strips.begin(), strips.end());
  for (int step = 0; step < tick_count; ++step) {
    for (auto& rest : rests) {
      for (; !rest.empty() && rest.front().step == step; rest = rest.subspan(1))
        visit(rest.front());
    }
  }
}

class Forest {
 public:
  Forest(cv::Size size, double k, int min_size)
      : size_(size),
        sets_(size),
        largest_inside_(filled(size, CV_16UC1, 0)),
        allowance_(static_cast<std::int64_t>(k * ticks_per_level)),
        min_size_(min_size) {}

  // Touches only the pixels of these rows. `refused` gets the edges that may yet serve a small
  // region.
  void merge_within(cv::Range rows, const SortedEdges& sorted, Edges& put_off, Edges& refused) {
    const int first = rows.start * size_.width;
    const int end = rows.end * size_.width;
    // The regions that may have grown in ways that this strip cannot see.
    std::vector<std::uint8_t> unsure(end - first);
    if (rows.start > 0) std::fill_n(unsure.begin(), size_.width, 1);
    if (rows.end < size_.height) std::fill_n(unsure.rbegin(), size_.width, 1);
    put_off.reserve(sorted.places.total());
    refused.reserve(sorted.places.total());
    for (int step = 0, next = 0; step < tick_count; ++step) {
      for (; next < sorted.ends[step]; ++next) {
        const Edge edge{step, 2 * first + sorted.places(0, next)};
        const auto [from, to] = ends_of(edge);
        if (to >= end) {
          put_off.push_back(edge);
          continue;
        }
        const int a = sets_.root(from);
        const int b = sets_.root(to);
        if (a == b) continue;
        const bool unsure_a = unsure[a - first] != 0;
        const bool unsure_b = unsure[b - first] != 0;
        if ((!unsure_a && !admits(a, step)) || (!unsure_b && !admits(b, step))) {
          if (either_small(a, b)) refused.push_back(edge);
        } else if (unsure_a || unsure_b) {
          unsure[a - first] = unsure[b - first] = 1;
          put_off.push_back(edge);
        } else {
          join(a, b, step);
        }
      }
    }
  }

  void merge(const Edge& edge) {
    const auto [a, b] = roots_of(edge);
    if (a != b && admits(a, edge.step) && admits(b, edge.step)) join(a, b, edge.step);
  }

  // Only the first edge between two regions matters; a small table catches most of the others.
  void keep_those_of_small_regions(Edges& edges) const {
    std::vector<std::pair<int, int>> seen(1 << 15);
    std::size_t kept = 0;
    for (const Edge& edge : edges) {
      const auto [from, to] = ends_of(edge);
      const int a = sets_.find(from);
      const int b = sets_.find(to);
      if (a == b || !either_small(a, b)) continue;
      const std::pair<int, int> pair = std::minmax(a, b);
      if (std::exchange(seen[hash_position(pair.first, pair.second, 0) % seen.size()], pair) !=
          pair)
        edges[kept++] = edge;
    }
    edges.resize(kept);
  }

  void merge_if_small(const Edge& edge) {
    const auto [a, b] = roots_of(edge);
    if (a != b && either_small(a, b)) sets_.join(a, b);
  }

  Regions regions() const { return regions_of(sets_, size_); }

 private:
  std::pair<int, int> ends_of(Edge edge) const {
    return {edge.place / 2, edge.place / 2 + (edge.place % 2 == 0 ? 1 : size_.width)};
  }
  std::pair<int, int> roots_of(Edge edge) {
    const auto [from, to] = ends_of(edge);
    return {sets_.root(from), sets_.root(to)};
  }
  bool admits(int set, int step) const {
    return static_cast<std::int64_t>(step - largest_inside_[0][set]) * sets_.size(set) <=
           allowance_;
  }
  bool either_small(int a, int b) const {
    return std::min(sets_.size(a), sets_.size(b)) < min_size_;
  }
  void join(int a, int b, int step) {
    largest_inside_[0][sets_.join(a, b)] = static_cast<std::uint16_t>(step);
  }

  cv::Size size_;
  DisjointSets sets_;
  cv::Mat1w largest_inside_;
  std::int64_t allowance_;
  int min_size_;
};

}  // namespace

Regions segment_graph(const cv::Mat3b& picture, double sigma, double k, int min_size) {
  // Every cut between two strips puts edges off, so there are only enough to occupy the cores.
  const int strip_rows = std::clamp(picture.rows / 8 + 1, 32, 256);
  const int strips = (picture.rows + strip_rows - 1) / strip_rows;
  Forest forest(picture.size(), k, min_size);
  std::vector<Edges> put_off(strips);
  std::vector<Edges> refused(strips);
  const auto merge_strip = [&](cv::Range rows) {
    const int strip = rows.start / strip_rows;
    forest.merge_within(rows, sorted_edges(steps_of(picture, rows, sigma)), put_off[strip],
                        refused[strip]);
  };
  for_each_strip(picture.rows, merge_strip, strip_rows);
  in_order(put_off, [&](const Edge& edge) { forest.merge(edge); });

  std::vector<Edges> left(strips);
  for_each_index(strips, [&](int strip) {
    forest.keep_those_of_small_regions(put_off[strip]);
    forest.keep_those_of_small_regions(refused[strip]);
    std::ranges::merge(put_off[strip], refused[strip], std::back_inserter(left[strip]));
  });
  in_order(left, [&](const Edge& edge) { forest.merge_if_small(edge); });
  return forest.regions();
}

}  // namespace quorle::host
