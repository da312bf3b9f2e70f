/*
 * Divides a picture into numbered connected regions, measures them and reshapes them. Nearly all
 * reshaping ends in `connected`, which joins like neighbouring pixels in disjoint sets and has
 * `regions_of` number the sets in scan order. Merging decides on whole regions first, by their
 * mean colours and a list of touching pairs, and only then goes back to pixels. Each result is
 * numbered afresh, so tables indexed by the old numbers do not fit it. Label images are read
 * through a pointer to their first pixel and must therefore be continuous in memory.
 */
#include "opencv_host/analysis/regions.h"

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <numeric>
#include <span>
#include <tuple>

#include <opencv2/imgproc.hpp>

#include "opencv_host/analysis/thumbnail.h"
#include "opencv_host/core/noise.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// Region numbers start at 0, so this never collides with one.
constexpr int unclaimed = -1;
constexpr int strip_rows = 68;  // an eighth of the height of a widescreen study

// The labels of the pixels whose square of that radius lies within one region.
cv::Mat1i cores_of(const cv::Mat1i& labels, int radius) {
  // Floats hold whole numbers exactly up to 16,777,216, so labels up to there compare without
  // error.
  cv::Mat1f levels;  // OpenCV's rank filters take no integers this wide
  labels.convertTo(levels, CV_32F);
  const cv::Mat square = cv::Mat::ones(2 * radius + 1, 2 * radius + 1, CV_8U);
  cv::Mat1i cores(labels.size());
  for_each_strip(labels.rows, [&](cv::Range rows) {
    cv::Mat1f lowest;
    cv::Mat1f highest;
    // A strip is a view into `levels`, and OpenCV's filters read past a view into the rows around
    // it, so strips leave no seams. Beyond the picture's edge the default border has no say in the
    // minimum or maximum.
    cv::erode(levels.rowRange(rows), lowest, square);
    cv::dilate(levels.rowRange(rows), highest, square);
    labels.rowRange(rows).copyTo(cores.rowRange(rows));
    cores.rowRange(rows).setTo(unclaimed, lowest != highest);
  });
  return cores;
}

// Seeded region growing (Adams and Bischof 1994). A claim's cost is the sum of the colour
// differences on its way, so that no region creeps far along an edge.
void grow_into_unclaimed(cv::Mat1i& labels, const cv::Mat3b& picture,
                         const std::vector<RegionMeans>& means) {
  struct Claim {
    int x, y, region;
  };
  // As each step costs at least this much, a claim always lands in a later queue than the one
  // being emptied, which must not grow while it is walked.
  constexpr int step_cost = 6;
  // The dearest step is 6 + 441 / 2, or 226 in whole numbers, for black against white. Claims thus
  // never reach round the ring to the queue in hand.
  constexpr int ring = 256;  // above the dearest step, so that the queues can be reused in turn
  std::array<std::vector<Claim>, ring> queues;
  // The cheapest claim on each pixel so far. Dearer ones already queued are not removed, but
  // passed over when their turn comes.
  cv::Mat1i best(labels.size(), std::numeric_limits<int>::max());
  std::size_t waiting = 0;
  const auto claim = [&](int x, int y, int region, int cost) {
    // The colour's part of the cost is never below 0, so a claim that cannot win without it is
    // not weighed.
    if (labels(y, x) != unclaimed || cost + step_cost >= best(y, x)) return;
    const cv::Vec3f apart = cv::Vec3f(picture(y, x)) - means[region].colour;
    // Colours that differ by (30, 40, 0) are 50 apart, so the step costs 6 + 25 = 31.
    cost += step_cost + static_cast<int>(std::sqrt(apart.dot(apart)) / 2);
    if (cost >= best(y, x)) return;
    best(y, x) = cost;
    queues[cost % ring].push_back({x, y, region});
    ++waiting;
  };
  const auto spread = [&](int x, int y, int cost) {
    const int region = labels(y, x);
    if (x > 0) claim(x - 1, y, region, cost);
    if (y > 0) claim(x, y - 1, region, cost);
    if (x + 1 < labels.cols) claim(x + 1, y, region, cost);
    if (y + 1 < labels.rows) claim(x, y + 1, region, cost);
  };
  // All known pixels spread at cost 0 before any queue is emptied, so regions compete on equal
  // terms.
  for (int y = 0; y < labels.rows; ++y) {
    for (int x = 0; x < labels.cols; ++x) {
      if (labels(y, x) != unclaimed) spread(x, y, 0);
    }
  }
  // Costs are taken in rising order, as in Dijkstra's algorithm, so the first claim to come up for
  // a pixel is its cheapest and settles it.
  for (int cost = 0; waiting > 0; ++cost) {
    std::vector<Claim>& queue = queues[cost % ring];
    for (const auto [x, y, region] : queue) {
      if (labels(y, x) != unclaimed) continue;
      labels(y, x) = region;
      spread(x, y, cost);
    }
    // Counts the outdated claims too, since `waiting` went up for each claim queued.
    waiting -= queue.size();
    queue.clear();
  }
}

// Each strip of rows grows on its own, within a margin that is wider than any sliver.
cv::Mat1i grown_by_strips(const cv::Mat1i& cores, const cv::Mat3b& picture,
                          const std::vector<RegionMeans>& means) {
  constexpr int margin = 10;
  cv::Mat1i grown(cores.size());
  const auto grow = [&](cv::Range rows) {
    // The strip of rows 68 to 136 grows in a copy of rows 58 to 146 and keeps rows 10 to 78 of
    // that copy. Working on a copy means that no strip sees what another has grown.
    const cv::Range window(std::max(rows.start - margin, 0),
                           std::min(rows.end + margin, cores.rows));
    cv::Mat1i labels = cores.rowRange(window).clone();
    grow_into_unclaimed(labels, picture.rowRange(window), means);
    labels.rowRange(rows - window.start).copyTo(grown.rowRange(rows));
  };
  for_each_strip(cores.rows, grow, strip_rows);
  return grown;
}

// Joins each pixel to those to its left and above it for which `same(here, there)` holds.
template <typename Same>
Regions connected(cv::Size size, const Same& same) {
  DisjointSets sets(size);
  const auto join_along = [&](int y) {
    // `set` carries the root of the run to the left. Starting at the second pixel keeps a row from
    // joining the end of the row before. A pixel that begins a new run is its own root, which
    // holds only because a row is joined along before it is joined upwards.
    for (int here = y * size.width + 1, set = here - 1; here < (y + 1) * size.width; ++here)
      set = same(here, here - 1) ? sets.join(set, here) : here;
  };
  const auto join_upwards = [&](int y) {
    for (int x = 0, here = y * size.width; x < size.width; ++x, ++here) {
      const int above = here - size.width;
      if (!same(here, above)) continue;
      // If this pixel, its left neighbour and the two above them are all alike, the left one has
      // led to the upper row already. This saves most of the root searches inside large regions.
      if (x > 0 && same(here, here - 1) && same(here, above - 1)) continue;  // joined already
      if (sets.root(here) != sets.root(above)) sets.join(sets.root(above), sets.root(here));
    }
  };
  const auto join_strip = [&](cv::Range rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      join_along(y);
      // The first row of a strip is not joined upwards here, as that would touch sets another
      // thread is working on.
      if (y > rows.start) join_upwards(y);
    }
  };
  for_each_strip(size.height, join_strip, strip_rows);
  // The seams between strips are joined afterwards, one after another. The step must be the height
  // that the strips were cut with.
  for (int y = strip_rows; y < size.height; y += strip_rows) join_upwards(y);
  return regions_of(sets, size);
}

using Pairs = std::vector<std::pair<int, int>>;

// Each pair of regions that touch. One may come again if it touches in several strips of rows.
Pairs neighbours_of(const cv::Mat1i& labels) {
  std::vector<Pairs> strips((labels.rows + strip_rows - 1) / strip_rows);
  const auto search = [&](cv::Range rows) {
    Pairs& pairs = strips[rows.start / strip_rows];
    for (int y = rows.start; y < rows.end; ++y) {
      const int* row = labels[y];
      // Row 0 is compared with itself and yields no pairs. The first row of any other strip looks
      // into the strip above, so borders along seams are found.
      const int* above = labels[std::max(y - 1, 0)];
      for (int x = 0; x < labels.cols; ++x) {
        // A border counts only where it starts or turns.
        const bool runs_on = x > 0 && row[x] == row[x - 1] && above[x] == above[x - 1];
        if (runs_on) continue;
        // The smaller number goes first, so a pair met from either side compares equal and sorting
        // brings its copies together.
        if (row[x] != above[x]) pairs.emplace_back(std::minmax(row[x], above[x]));
        if (x > 0 && row[x] != row[x - 1]) pairs.emplace_back(std::minmax(row[x], row[x - 1]));
      }
    }
    std::ranges::sort(pairs);
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  };
  for_each_strip(labels.rows, search, strip_rows);
  Pairs all;
  for (const Pairs& pairs : strips) all.insert(all.end(), pairs.begin(), pairs.end());
  return all;
}

// A sliver along an edge has a tone between its neighbours'. A small region that is clearly darker
// than all of them is a feature, such as an eye, and gets its pixels back.
void restore_features(cv::Mat1i& cores, const cv::Mat1i& labels,
                      const std::vector<RegionMeans>& means) {
  constexpr float clearly = 14;
  constexpr int smallest = 10;
  constexpr int largest = 200;
  std::vector<std::uint8_t> feature;
  for (const RegionMeans& region : means)
    feature.push_back(region.area >= smallest && region.area <= largest);
  // A region stays a feature only while each neighbour is lighter by at least `clearly`. With
  // lumas of 50 for a and 70 for b, `lighter` is -20: a keeps its flag and b loses it.
  for (const auto& [a, b] : neighbours_of(labels)) {
    const float lighter = luma_of(means[a].colour) - luma_of(means[b].colour);
    if (lighter > -clearly) feature[a] = 0;
    if (lighter < clearly) feature[b] = 0;
  }
  for_each_row(labels.rows, [&](int y) {
    for (int x = 0; x < labels.cols; ++x) {
      if (feature[labels(y, x)] != 0) cores(y, x) = labels(y, x);
    }
  });
}

// The Voronoi cells of a jittered grid, by number.
cv::Mat1i cell_net(cv::Size size, const Net& net, cv::Point2f origin) {
  // The origin is split into whole cells and a rest below one pitch. The jitter depends on the
  // whole cell numbers, so a cell keeps its shape when the origin moves. With a pitch of 10, an
  // origin of 25 skips 2 cells and leaves a shift of 5.
  const cv::Point skipped(cvFloor(origin.x / net.pitch), cvFloor(origin.y / net.pitch));
  const cv::Point2f shift = origin - cv::Point2f(skipped) * net.pitch;
  // One is added because the first row and column of sites lie before the picture. The two more
  // below make room for the neighbour after the last pixel's own cell.
  const auto cell_of = [&](float at) { return static_cast<int>(at / net.pitch) + 1; };
  cv::Mat_<cv::Point2f> sites(cell_of(size.height + shift.y) + 2,
                              cell_of(size.width + shift.x) + 2);
  for (int row = 0; row < sites.rows; ++row) {
    for (int column = 0; column < sites.cols; ++column) {
      const cv::Point cell = skipped + cv::Point(column, row);
      const cv::Point2f jitter(signed_noise(cell.x, cell.y, 1), signed_noise(cell.x, cell.y, 2));
      sites(row, column) =
          (cv::Point2f(column - 0.5F, row - 0.5F) + jitter * net.irregularity / 2) * net.pitch -
          shift;
    }
  }
  cv::Mat1i cells(size);
  for_each_row(size.height, [&](int y) {
    for (int x = 0; x < size.width; ++x) {
      float nearest = std::numeric_limits<float>::max();
      int cell = 0;
      // Only the pixel's own square and the eight around it are searched, so the jitter must not
      // carry sites far from their squares.
      const cv::Point own(cell_of(x + shift.x), cell_of(y + shift.y));
      for (int row = own.y - 1; row <= own.y + 1; ++row) {
        for (int column = own.x - 1; column <= own.x + 1; ++column) {
          const cv::Point2f apart = sites(row, column) - cv::Point2f(x + 0.5F, y + 0.5F);
          // The cell is chosen before `nearest` is lowered, because both tests need the old
          // distance. On a tie the earlier site wins.
          cell = apart.dot(apart) < nearest ? row * sites.cols + column : cell;
          nearest = std::min(nearest, apart.dot(apart));
        }
      }
      cells(y, x) = cell;
    }
  });
  return cells;
}

}  // namespace

// A region's number is the rank of its first pixel among the first pixels of all, which bands of
// rows can find and count on their own.
Regions regions_of(const DisjointSets& sets, cv::Size size) {
  Regions regions{cv::Mat1i(size)};
  const int count = size.area();
  // Starts at the pixel count, which is above any pixel's index, so the first pixel seen always
  // replaces it.
  cv::Mat first_pixels = filled(size, CV_32SC1, count);
  const std::span first(first_pixels.ptr<int>(), count);
  const std::span labels(regions.labels[0], count);
  const auto each_band = [&](const auto& body) {
    for_each_strip(size.height, [&](cv::Range rows) {
      body(rows.start / default_strip_rows, rows.start * size.width, rows.end * size.width);
    });
  };
  each_band([&](int, int start, int end) {
    for (int pixel = start; pixel < end; ++pixel) {
      const int root = labels[pixel] = sets.find(pixel);
      // A set can reach over several bands, so threads may lower the same entry at once. A failed
      // exchange reloads `seen`, and the loop ends when another thread has stored an earlier
      // pixel. Relaxed order is enough, as only the minimum itself matters.
      std::atomic_ref earliest(first[root]);
      int seen = earliest.load(std::memory_order_relaxed);
      while (pixel < seen) {
        if (earliest.compare_exchange_weak(seen, pixel, std::memory_order_relaxed)) break;
      }
    }
  });
  // The counts go in one place further on, so that the running sum gives each band the number of
  // regions begun before it. Counts of 3, 0 and 2 become 0, 3, 3, 5: the third band starts at
  // number 3, and the total is 5.
  std::vector<int> numbers_from((size.height + default_strip_rows - 1) / default_strip_rows + 1);
  each_band([&](int band, int start, int end) {
    int firsts = 0;
    for (int pixel = start; pixel < end; ++pixel) firsts += first[labels[pixel]] == pixel ? 1 : 0;
    numbers_from[band + 1] = firsts;
  });
  std::partial_sum(numbers_from.begin(), numbers_from.end(), numbers_from.begin());
  regions.count = numbers_from.back();
  cv::Mat numbering(size, CV_32SC1);
  const std::span numbers(numbering.ptr<int>(), count);
  each_band([&](int band, int start, int end) {
    for (int pixel = start, next = numbers_from[band]; pixel < end; ++pixel) {
      if (first[labels[pixel]] == pixel) numbers[labels[pixel]] = next++;
    }
  });
  // Until here the labels hold the roots of their sets, which the passes above look up.
  // `outlines_of` relies on the order of the final numbers when it gathers each region's first
  // pixel in one scan.
  for_each_row(size.height, [&](int y) {
    int* row = regions.labels[y];
    for (int x = 0; x < size.width; ++x) row[x] = numbers[row[x]];
  });
  return regions;
}

// The keys may be any integers. Equal keys that do not touch end up in different regions.
Regions regions_of(const cv::Mat1i& keys) {
  const int* key = keys[0];
  return connected(keys.size(), [&](int a, int b) { return key[a] == key[b]; });
}

std::vector<RegionMeans> region_means(const Regions& regions, const cv::Mat3b& picture) {
  struct Sums {
    // 64 bits, because a sum of 255 per pixel outgrows an int after about 8.4 million pixels.
    std::int64_t area, x, y, blue, green, red;
  };
  // Whole numbers add up alike in any order, so bands of rows may sum on their own, as long as
  // their tables stay small beside the picture.
  const int bands = std::clamp(picture.rows * picture.cols / (4 * std::max(regions.count, 1)), 1,
                               std::clamp(picture.rows, 1, 8));
  std::vector<std::vector<Sums>> partial(bands, std::vector<Sums>(regions.count));
  for_each_index(bands, [&](int band) {
    std::vector<Sums>& sums = partial[band];
    for (int y = band * picture.rows / bands; y < (band + 1) * picture.rows / bands; ++y) {
      const int* labels = regions.labels[y];
      const cv::Vec3b* colours = picture[y];
      for (int x = 0; x < picture.cols;) {
        const int region = labels[x];
        // The sums of a run of equal labels are kept in a local and written back once at its end.
        Sums sum = sums[region];
        for (; x < picture.cols && labels[x] == region; ++x) {
          sum = {sum.area + 1,
                 sum.x + x,
                 sum.y + y,
                 sum.blue + colours[x][0],
                 sum.green + colours[x][1],
                 sum.red + colours[x][2]};
        }
        sums[region] = sum;
      }
    }
  });
  std::vector<Sums>& sums = partial.front();
  for (int band = 1; band < bands; ++band) {
    for (int region = 0; region < regions.count; ++region) {
      const Sums& more = partial[band][region];
      Sums& sum = sums[region];
      sum = {sum.area + more.area, sum.x + more.x,         sum.y + more.y,
             sum.blue + more.blue, sum.green + more.green, sum.red + more.red};
    }
  }
  std::vector<RegionMeans> means;
  means.reserve(sums.size());
  for (const Sums& sum : sums) {
    // Needs at least one pixel in every region, which the numbering by first pixels ensures.
    const auto mean = [&](std::int64_t total) { return static_cast<float>(total) / sum.area; };
    means.push_back({static_cast<int>(sum.area),
                     {mean(sum.x), mean(sum.y)},
                     {mean(sum.blue), mean(sum.green), mean(sum.red)}});
  }
  return means;
}

cv::Mat1f border_distances(const Regions& regions) {
  const cv::Mat1i& labels = regions.labels;
  cv::Mat1b inner(labels.size());
  for_each_row(labels.rows, [&](int y) {
    const int* above = labels[std::max(y - 1, 0)];
    const int* below = labels[std::min(y + 1, labels.rows - 1)];
    const int* row = labels[y];
    for (int x = 0; x < labels.cols; ++x) {
      // Clamped indices compare a pixel at the frame with itself, so the frame does not count as a
      // border.
      inner(y, x) = row[x] == above[x] && row[x] == below[x] && row[x] == row[std::max(x - 1, 0)] &&
                    row[x] == row[std::min(x + 1, labels.cols - 1)];
    }
  });
  cv::Mat1f distances;
  cv::distanceTransform(inner, distances, cv::DIST_L2, cv::DIST_MASK_5);
  // The half pixel leads from a pixel's centre to the crack beside it: border pixels get 0.5 and
  // the next ones 1.5. With a single region there is no border to measure from, and the cap keeps
  // the distances finite.
  return cv::Mat1f(cv::min(distances + 0.5F, labels.rows + labels.cols));
}

Regions merged_where_alike(const Regions& regions, const cv::Mat3b& picture, float distance) {
  std::vector<RegionMeans> means = region_means(regions, picture);
  const auto apart = [&](int a, int b) { return cv::norm(means[a].colour - means[b].colour); };
  std::vector<std::tuple<double, int, int>> pairs;
  for (const auto& [a, b] : neighbours_of(regions.labels)) pairs.emplace_back(apart(a, b), a, b);
  std::ranges::sort(pairs);

  DisjointSets sets(regions.count);
  for (const auto& [first_apart, first, second] : pairs) {
    const int a = sets.root(first);
    const int b = sets.root(second);
    // The pairs stay in the order of their first distances, but the test uses the means as merged
    // so far, which stops long chains. Three equal areas with blues of 0, 10 and 20 and a limit of
    // 12: the first two merge to 5, and the third, now 15 away, stays apart.
    if (a == b || apart(a, b) > distance) continue;
    const int area = means[a].area + means[b].area;
    const cv::Vec3f colour =
        (means[a].colour * means[a].area + means[b].colour * means[b].area) / area;
    // Only the root's entry is kept up to date, so means must be looked up by root. The mean
    // position is not carried over, as nothing here reads it.
    means[sets.join(a, b)] = {.area = area, .colour = colour};
  }
  const int* label = regions.labels[0];
  return connected(regions.labels.size(), [&](int a, int b) {
    return label[a] == label[b] || sets.find(label[a]) == sets.find(label[b]);
  });
}

Regions merged_below(const Regions& regions, const cv::Mat3b& picture, int least_area) {
  constexpr float clearly = 20;
  std::vector<RegionMeans> means = region_means(regions, picture);
  const auto apart = [&](int a, int b) { return cv::norm(means[a].colour - means[b].colour); };
  const Pairs touching = neighbours_of(regions.labels);
  // The least by which any neighbour is lighter than the region. It is negative as soon as one
  // neighbour is darker.
  std::vector<float> darkest_step(regions.count, std::numeric_limits<float>::max());
  std::vector<std::tuple<double, int, int>> pairs;
  for (const auto& [a, b] : touching) {
    pairs.emplace_back(apart(a, b), a, b);
    const float lighter = luma_of(means[b].colour) - luma_of(means[a].colour);
    darkest_step[a] = std::min(darkest_step[a], lighter);
    darkest_step[b] = std::min(darkest_step[b], -lighter);
  }
  std::ranges::sort(pairs);
  std::vector<std::uint8_t> feature(regions.count);
  for (int region = 0; region < regions.count; ++region)
    feature[region] = darkest_step[region] > clearly && means[region].area * 10 >= least_area;

  DisjointSets sets(regions.count);
  const auto too_small = [&](int root) {
    return feature[root] == 0 && means[root].area < least_area;
  };
  // A region that grew from small ones may still be small; a second round gives it a neighbour.
  for (int round = 0; round < 2; ++round) {
    for (const auto& [first_apart, first, second] : pairs) {
      const int a = sets.root(first);
      const int b = sets.root(second);
      // One small side is enough to merge. Since the pairs are sorted, a small region goes first
      // to the neighbour that was closest in colour, however far that is.
      if (a == b || (!too_small(a) && !too_small(b))) continue;
      const int area = means[a].area + means[b].area;
      const cv::Vec3f colour =
          (means[a].colour * means[a].area + means[b].colour * means[b].area) / area;
      const int joined = sets.join(a, b);
      means[joined] = {.area = area, .colour = colour};
      // A feature that has taken in a small neighbour is an ordinary region from then on and can
      // itself be too small.
      feature[joined] = 0;
    }
  }
  const int* label = regions.labels[0];
  return connected(regions.labels.size(), [&](int a, int b) {
    return label[a] == label[b] || sets.find(label[a]) == sets.find(label[b]);
  });
}

Regions without_slivers(const Regions& regions, const cv::Mat3b& picture, int radius) {
  // The cores keep the old region numbers, so the means of the old regions still fit them through
  // all the steps below. Features have to be restored before the growing, or their neighbours
  // would take their pixels.
  cv::Mat1i labels = cores_of(regions.labels, radius);
  const std::vector<RegionMeans> means = region_means(regions, picture);
  restore_features(labels, regions.labels, means);
  // Regions left without a core are gone, and others may have come apart, so everything is
  // numbered anew. Pixels that no core in their strip's window could reach are still unclaimed and
  // form regions of their own.
  return regions_of(grown_by_strips(labels, picture, means));
}

Regions cut_into_cells(const Regions& regions, const Net& net, cv::Point2f origin) {
  const cv::Mat1i cells = cell_net(regions.labels.size(), net, origin);
  std::vector<int> areas(regions.count);
  const int* label = regions.labels[0];
  const int* cell = cells[0];
  for (std::size_t pixel = 0; pixel < cells.total(); ++pixel) ++areas[label[pixel]];
  // Regions no larger than an average cell stay whole. With a pitch of 10, one of 100 pixels is
  // left alone and one of 101 is cut.
  const int cell_area = cvRound(net.pitch * net.pitch);
  // Labels are compared as well as cells, so a cell that lies across a border is split along it.
  return connected(cells.size(), [&](int a, int b) {
    return label[a] == label[b] && (cell[a] == cell[b] || areas[label[a]] <= cell_area);
  });
}

}  // namespace quorle::host
