// The method takes the edges one by one in the order of their steps. Most of them can be decided
// within one strip of rows, on all cores; those whose outcome might depend on another strip are put
// off, and replayed in order after each round of steps. The result is exactly that of the serial
// method.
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

  // The step of the edge at this index of `places`.
  int step_at(int index) const {
    return static_cast<int>(std::ranges::upper_bound(ends, index) - ends.begin());
  }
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
// The edges of all strips, each list sorted by step, in the order of the serial method.
Edges in_order(std::vector<std::span<const Edge>> rests) {
  Edges all;
  for (int step = 0; step < tick_count; ++step) {
    for (auto& rest : rests) {
      for (; !rest.empty() && rest.front().step == step; rest = rest.subspan(1))
        all.push_back(rest.front());
    }
  }
  return all;
}

// The strips' regions that might have grown in ways that the strip cannot see: those that reach
// beyond its rows, and those that it has put an edge off for.
class Doubts {
 public:
  Doubts(const DisjointSets& sets, cv::Size size, cv::Range rows)
      : first_(rows.start * size.width), end_(rows.end * size.width), doubtful_(end_ - first_) {
    // A region that reaches beyond the rows crosses their first or last row.
    const auto mark_row = [&](int y) {
      for (int pixel = y * size.width; pixel < (y + 1) * size.width; ++pixel)
        mark(sets.find(pixel));
    };
    if (rows.start > 0) mark_row(rows.start);
    if (rows.end < size.height) mark_row(rows.end - 1);
  }

  int end() const { return end_; }
  bool of(int set) const { return set < first_ || set >= end_ || doubtful_[set - first_] != 0; }
  void mark(int set) {
    if (set >= first_ && set < end_) doubtful_[set - first_] = 1;
  }

 private:
  int first_;
  int end_;
  std::vector<std::uint8_t> doubtful_;
};

class Forest {
 public:
  Forest(cv::Size size, double k, int min_size)
      : size_(size),
        sets_(size),
        largest_inside_(filled(size, CV_16UC1, 0)),
        allowance_(static_cast<std::int64_t>(k * ticks_per_level)),
        min_size_(min_size) {}

  // Takes the strip's edges up to `last_step`, from `next` on, and adds to `put_off` and `refused`.
  // Changes only the regions that lie within the rows and are sure. `refused` gets the edges that
  // may yet serve a small region.
  void merge_within(cv::Range rows, const SortedEdges& sorted, int last_step, int& next,
                    Edges& put_off, Edges& refused) {
    // Kept apart from the other strips' lists, which share cache lines.
    Edges later;
    Edges spare;
    int index = next;
    const int first = rows.start * size_.width;
    Doubts doubts(sets_, size_, rows);
    for (int step = sorted.step_at(index); step <= last_step; ++step) {
      for (; index < sorted.ends[step]; ++index) {
        const Edge edge{step, 2 * first + sorted.places(0, index)};
        const auto [from, to] = ends_of(edge);
        if (to >= doubts.end()) {
          later.push_back(edge);
          continue;
        }
        const int a = sets_.root(from);
        const int b = sets_.root(to);
        if (a == b) continue;
        const bool unsure_a = doubts.of(a);
        const bool unsure_b = doubts.of(b);
        if ((!unsure_a && !admits(a, step)) || (!unsure_b && !admits(b, step))) {
          if (either_small(a, b)) spare.push_back(edge);
        } else if (unsure_a || unsure_b) {
          doubts.mark(a);
          doubts.mark(b);
          later.push_back(edge);
        } else {
          join(a, b, step);
        }
      }
    }
    next = index;
    put_off.insert(put_off.end(), later.begin(), later.end());
    refused.insert(refused.end(), spare.begin(), spare.end());
  }

  // Calls `take` for each edge in turn. Their memory is fetched ahead, since the ends of one edge
  // seldom lie near those of the last.
  void replay(const Edges& edges, void (Forest::*take)(const Edge&)) {
    constexpr std::size_t ahead = 12;
    for (std::size_t index = 0; index < edges.size(); ++index) {
      if (index + ahead < edges.size()) {
        const auto [from, to] = ends_of(edges[index + ahead]);
        sets_.fetch(from);
        sets_.fetch(to);
      }
      (this->*take)(edges[index]);
    }
  }

  void merge(const Edge& edge) {
    const auto [a, b] = roots_of(edge);
    if (a != b && admits(a, edge.step) && admits(b, edge.step)) join(a, b, edge.step);
  }

  // The same for the regions below `min_size`, once all the others are made. Only the first edge
  // between two regions matters; a small table catches most of the others.
  void merge_small_within(cv::Range rows, const Edges& edges, Edges& put_off) {
    Edges later;
    Doubts doubts(sets_, size_, rows);
    std::vector<std::pair<int, int>> seen(1 << 15);
    for (const Edge& edge : edges) {
      const auto [from, to] = ends_of(edge);
      if (to >= doubts.end()) {
        later.push_back(edge);
        continue;
      }
      const int a = sets_.root(from);
      const int b = sets_.root(to);
      if (a == b || !either_small(a, b)) continue;
      const std::pair<int, int> pair = std::minmax(a, b);
      if (std::exchange(seen[hash_position(pair.first, pair.second, 0) % seen.size()], pair) ==
          pair)
        continue;
      if (doubts.of(a) || doubts.of(b)) {
        doubts.mark(a);
        doubts.mark(b);
        later.push_back(edge);
      } else {
        sets_.join(a, b);
      }
    }
    put_off = std::move(later);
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

// Steps that divide the edges into rounds of about equal numbers.
std::vector<int> round_ends(const std::vector<SortedEdges>& sorted, int rounds) {
  std::vector<std::int64_t> below(tick_count + 1);
  for (const SortedEdges& strip : sorted) {
    for (int step = 0; step <= tick_count; ++step) below[step] += strip.ends[step];
  }
  std::vector<int> ends;
  for (int round = 1; round < rounds; ++round) {
    const std::int64_t wanted = below[tick_count - 1] * round / rounds;
    const int step = static_cast<int>(std::ranges::lower_bound(below, wanted) - below.begin());
    if (ends.empty() || step > ends.back()) ends.push_back(step);
  }
  if (ends.empty() || ends.back() < tick_count - 1) ends.push_back(tick_count - 1);
  return ends;
}

}  // namespace

Regions segment_graph(const cv::Mat3b& picture, double sigma, double k, int min_size) {
  // Every cut between two strips puts edges off, so there are only enough to occupy the cores.
  const int strip_rows = std::clamp(picture.rows / 8 + 1, 32, 256);
  const int strips = (picture.rows + strip_rows - 1) / strip_rows;
  const auto each_strip = [&](const auto& body) {
    for_each_strip(
        picture.rows, [&](cv::Range rows) { body(rows, rows.start / strip_rows); }, strip_rows);
  };
  std::vector<SortedEdges> sorted(strips);
  each_strip([&](cv::Range rows, int strip) {
    sorted[strip] = sorted_edges(steps_of(picture, rows, sigma));
  });

  // The regions that reach over a cut grow, and with them the edges put off, unless the strips
  // look again now and then at which regions do so.
  constexpr int rounds = 16;
  Forest forest(picture.size(), k, min_size);
  std::vector<Edges> put_off(strips);
  std::vector<Edges> refused(strips);
  std::vector<int> next(strips);
  for (const int last_step : round_ends(sorted, rounds)) {
    std::vector<std::size_t> starts;
    for (const Edges& edges : put_off) starts.push_back(edges.size());
    each_strip([&](cv::Range rows, int strip) {
      forest.merge_within(rows, sorted[strip], last_step, next[strip], put_off[strip],
                          refused[strip]);
    });
    std::vector<std::span<const Edge>> this_round;
    for (int strip = 0; strip < strips; ++strip)
      this_round.push_back(std::span(put_off[strip]).subspan(starts[strip]));
    forest.replay(in_order(this_round), &Forest::merge);
  }

  std::vector<Edges> left(strips);
  each_strip([&](cv::Range rows, int strip) {
    Edges candidates;
    candidates.reserve(put_off[strip].size() + refused[strip].size());
    std::ranges::merge(put_off[strip], refused[strip], std::back_inserter(candidates));
    forest.merge_small_within(rows, candidates, left[strip]);
  });
  forest.replay(in_order({left.begin(), left.end()}), &Forest::merge_if_small);
  return forest.regions();
}

}  // namespace quorle::host
