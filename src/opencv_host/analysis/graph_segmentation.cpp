#include "opencv_host/analysis/graph_segmentation.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// Steps are counted in eighths of a level, which lets a counting sort order them.
constexpr float ticks_per_level = 8;
constexpr int tick_count = 442 * 8;  // the diagonal of the colour cube
constexpr int strip_rows = 64;

// Edge 2p joins pixel p to its right neighbour and edge 2p + 1 to the one below.
using Edge = std::uint32_t;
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

// The step of every edge that starts in `rows`.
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
  std::vector<Edge> edges;        // by step, and in scan order within one, which the cache likes
  std::vector<std::size_t> ends;  // where the edges of each step end
};

SortedEdges sorted_edges(const cv::Mat3b& picture, double sigma) {
  struct Strip {
    std::vector<std::uint16_t> steps;
    std::vector<std::size_t> places = std::vector<std::size_t>(tick_count + 1);
  };
  std::vector<Strip> strips((picture.rows + strip_rows - 1) / strip_rows);
  const auto measure = [&](cv::Range rows) {
    Strip& strip = strips[rows.start / strip_rows];
    strip.steps = steps_of(picture, rows, sigma);
    for (const std::uint16_t step : strip.steps) ++strip.places[step];
  };
  for_each_strip(picture.rows, measure, strip_rows);

  SortedEdges sorted;
  std::size_t total = 0;
  for (int step = 0; step < tick_count; ++step) {
    for (Strip& strip : strips) total += std::exchange(strip.places[step], total);
    sorted.ends.push_back(total);
  }
  sorted.edges.resize(total);
  for_each_index(static_cast<int>(strips.size()), [&](int index) {
    Edge edge = 2U * index * strip_rows * picture.cols;
    for (const std::uint16_t step : strips[index].steps) {
      if (step != no_edge) sorted.edges[strips[index].places[step]++] = edge;
      ++edge;
    }
  });
  return sorted;
}

}  // namespace

Regions segment_graph(const cv::Mat3b& picture, double sigma, double k, int min_size) {
  auto [edges, ends] = sorted_edges(picture, sigma);
  DisjointSets sets(picture.size().area());
  const auto roots_of = [&](Edge edge) {
    const int pixel = static_cast<int>(edge / 2);
    return std::pair(sets.root(pixel), sets.root(pixel + (edge % 2 == 0 ? 1 : picture.cols)));
  };

  std::vector<std::uint16_t> largest_inside(picture.total());
  const auto allowance = static_cast<std::int64_t>(k * ticks_per_level);
  const auto admits = [&](int set, int step) {
    return static_cast<std::int64_t>(step - largest_inside[set]) * sets.size(set) <= allowance;
  };
  std::size_t refused = 0;  // the edges that may yet join a small region move to the front
  std::size_t next = 0;
  for (int step = 0; step < tick_count; ++step) {
    for (; next < ends[step]; ++next) {
      const auto [a, b] = roots_of(edges[next]);
      if (a == b) continue;
      if (admits(a, step) && admits(b, step)) {
        largest_inside[sets.join(a, b)] = static_cast<std::uint16_t>(step);
      } else if (std::min(sets.size(a), sets.size(b)) < min_size) {
        edges[refused++] = edges[next];
      }
    }
  }

  edges.resize(refused);
  for (const Edge edge : edges) {
    const auto [a, b] = roots_of(edge);
    if (a != b && std::min(sets.size(a), sets.size(b)) < min_size) sets.join(a, b);
  }
  return regions_of(sets, picture.size());
}

}  // namespace quorle::host
