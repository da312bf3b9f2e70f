/*
 * Divides the study into cells that are small where detail crowds and large on flat ground, with
 * borders that follow the colours. detail_density measures the detail, Quadtree turns it into
 * seeds, and the seeds become centres that compete for pixels by place and colour. In each round
 * Bins::fill must run before Bins::assign, which reads the lists that fill made from the centres'
 * present places, and recentre then moves the centres for the next fill. without_crumbs last joins
 * scraps to their neighbours and numbers the cells.
 */
#include "opencv_host/regions/fitted_cells.h"

#include <cmath>
#include <limits>
#include <span>

#include <opencv2/imgproc.hpp>

#include "opencv_host/basic/resize.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/mixing.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/regions/features.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

constexpr int clustering_rounds = 2;

// The density is smooth, so a picture of half the study's side measures it well enough.
constexpr int density_scale = 2;

// From 0 on flat ground to 1 where edges and features crowd, smoothed over `reach` pixels.
cv::Mat1f detail_density(const cv::Mat3b& picture, float reach) {
  const cv::Mat3b small = resized(picture, {std::max(1, picture.cols / density_scale),
                                            std::max(1, picture.rows / density_scale)});
  const cv::Mat grey = gaussian(as_floats(as_grey(small)), 0.5);
  cv::Mat1f across;
  cv::Mat1f down;
  // Sobel's weights make a slope of 1 per pixel come out as 8, and a pixel here is two of the
  // picture's; the division by 16 gives the change per pixel at full size.
  cv::Sobel(grey, across, CV_32F, 1, 0, 3, 1.0 / (8 * density_scale));
  cv::Sobel(grey, down, CV_32F, 0, 1, 3, 1.0 / (8 * density_scale));
  cv::Mat1f detail;
  cv::magnitude(across, down, detail);
  // Eyes and lips are more than their edges: their darkness counts as well.
  cv::Mat1f features;
  features_of(small).convertTo(features, CV_32F, 12.0 / 255);
  const cv::Mat1f crowd = gaussian(detail + features, reach / density_scale);
  cv::Mat1f density(small.size());
  for_each_row(small.rows, [&](int y) {
    for (int x = 0; x < small.cols; ++x) density(y, x) = ramp(3, 14, crowd(y, x));
  });
  return density;
}

struct Seed {
  cv::Point2f at;
  float size;
};

// Splits the squares of a grid on the whole picture wherever the detail under one asks for cells
// smaller than it, and lays one seed in each square that stays.
class Quadtree {
 public:
  Quadtree(const cv::Mat1f& density, cv::Size area, const CellSizes& sizes, cv::Point2f origin)
      : sizes_(sizes), origin_(origin), area_(area), sampled_(density.size()) {
    // The sums have one row and one column more than the density, zeros at the start, so that
    // sums_(y, x) is the total above and to the left of a sample.
    cv::integral(density, sums_, CV_64F);
  }

  std::vector<Seed> seeds() {
    const float top = sizes_.largest;
    // The grid is fixed to the whole picture, not to this area. With an origin of 100, a width of
    // 200 and squares of 64, columns 1 to 4 are visited, which span 64 to 320.
    const cv::Point first(cvFloor(origin_.x / top), cvFloor(origin_.y / top));
    const cv::Point last(cvFloor((origin_.x + area_.width) / top),
                         cvFloor((origin_.y + area_.height) / top));
    for (int row = first.y; row <= last.y; ++row) {
      for (int column = first.x; column <= last.x; ++column) visit({column, row}, top, 0);
    }
    // The list is moved out, so this can be asked once of a tree.
    return std::move(seeds_);
  }

 private:
  float density_over(const cv::Rect& covered) const {
    const cv::Point scale(area_.width, area_.height);
    const auto sampled = [&](cv::Point at) {
      return cv::Point(at.x * sampled_.width / scale.x, at.y * sampled_.height / scale.y);
    };
    const cv::Point tl = sampled(covered.tl());
    const cv::Point br(std::max(tl.x + 1, sampled(covered.br()).x),
                       std::max(tl.y + 1, sampled(covered.br()).y));
    const cv::Rect window = cv::Rect(tl, br) & cv::Rect({}, sampled_);
    if (window.empty()) return 0;
    // The total of the window from four corners, whatever its size: the strip above and the strip
    // to the left are taken off, and their shared corner, taken off twice, is put back.
    const double total = sums_(window.br()) - sums_(window.y, window.br().x) -
                         sums_(window.br().y, window.x) + sums_(window.tl());
    return static_cast<float>(total / window.area());
  }

  void visit(cv::Point square, float size, int level) {
    const cv::Point2f corner = cv::Point2f(square) * size - origin_;
    // One pixel more than the rounded size, for the part lost by rounding the corner down: a
    // square from 2.6 to 8.1 needs pixels up to 8, and 2 + 6 would end at 7.
    const cv::Rect covered =
        cv::Rect(cvFloor(corner.x), cvFloor(corner.y), cvCeil(size) + 1, cvCeil(size) + 1) &
        cv::Rect({}, area_);
    if (covered.empty()) return;
    const float density = std::clamp(density_over(covered), 0.0F, 1.0F);
    // Equal steps in density divide the size by equal factors: from 64 down to 16, a density of
    // 0.5 asks for 32.
    const float wanted = sizes_.largest * std::pow(sizes_.smallest / sizes_.largest, density);
    // Splitting goes on while the wanted size is, in ratio, roughly nearer to half the square than
    // to the whole: for 32, a square of 64 splits (32 < 44.8) and one of 32 stays. The 0.99
    // forgives rounding when half the square is just the smallest size.
    if (size / 2 >= sizes_.smallest * 0.99F && wanted < size * 0.7F) {
      for (int below = 0; below < 4; ++below)
        visit(2 * square + cv::Point(below % 2, below / 2), size / 2, level + 1);
      return;
    }
    // The noise is keyed by the square's number in the whole picture's grid and by its level, so
    // the stray does not depend on where the area begins, and equal numbers on two levels stray
    // differently.
    const auto seed = static_cast<std::uint32_t>(2 * level);
    const cv::Point2f jitter(signed_noise(square.x, square.y, seed),
                             signed_noise(square.x, square.y, seed + 1));
    const cv::Point2f at = corner + (cv::Point2f(1, 1) + jitter * sizes_.irregularity) * size / 2;
    // A square may hang over the edge; its seed is kept on a pixel of the area, where a colour can
    // be read.
    seeds_.push_back({{std::clamp<float>(at.x, covered.x, covered.br().x - 1.0F),
                       std::clamp<float>(at.y, covered.y, covered.br().y - 1.0F)},
                      size});
  }

  CellSizes sizes_;
  cv::Point2f origin_;
  cv::Size area_;
  cv::Size sampled_;
  cv::Mat1d sums_;
  std::vector<Seed> seeds_;
};

// recentre changes the place and the colour; reach and weight keep the values that came from the
// seed's square.
struct Centre {
  cv::Point2f at;
  cv::Vec3f colour;
  float reach;   // how far from its place the centre claims pixels
  float weight;  // of a squared distance in pixels, against a squared colour difference
};

// What the pixels that joined one centre add up to. The sums are whole numbers, so their order
// does not change them.
struct Sums {
  std::int64_t count, x, y, blue, green, red;

  void add(int px, int py, cv::Vec3b colour) {
    count += 1;
    x += px;
    y += py;
    blue += colour[0];
    green += colour[1];
    red += colour[2];
  }
  void add(const Sums& other) {
    count += other.count;
    x += other.x;
    y += other.y;
    blue += other.blue;
    green += other.green;
    red += other.red;
  }
};

// The picture in square bins, each with the centres whose reach covers some of it. A pixel looks
// only at its bin's centres, and a bin row is one task, so each bin keeps its own sums.
class Bins {
 public:
  Bins(cv::Size area, float side) : area_(area), side_(std::max(4, cvRound(side))) {
    // Both counts round up: a width of 101 in bins of 20 makes six, the last one pixel wide.
    columns_ = (area.width + side_ - 1) / side_;
    rows_ = (area.height + side_ - 1) / side_;
    starts_.resize(static_cast<std::size_t>(columns_) * rows_ + 1);
  }

  // Lays the lists of all bins end to end in members_, counted first and filled second. Counts of
  // 2, 0 and 3 become starts of 0, 2, 2 and 5, so bin 1 is empty and bin 2 holds slots 2 to 4.
  void fill(const std::vector<Centre>& centres) {
    std::vector<cv::Rect> covers;
    covers.reserve(centres.size());
    std::fill(starts_.begin(), starts_.end(), 0);
    for (const Centre& centre : centres) {
      const auto bin_of = [&](float at, int bins) {
        return std::clamp(cvFloor(at / static_cast<float>(side_)), 0, bins - 1);
      };
      const cv::Point first(bin_of(centre.at.x - centre.reach, columns_),
                            bin_of(centre.at.y - centre.reach, rows_));
      const cv::Point last(bin_of(centre.at.x + centre.reach, columns_),
                           bin_of(centre.at.y + centre.reach, rows_));
      covers.emplace_back(first, last + cv::Point(1, 1));
      for (int row = first.y; row <= last.y; ++row) {
        for (int column = first.x; column <= last.x; ++column)
          ++starts_[row * columns_ + column + 1];
      }
    }
    for (std::size_t bin = 1; bin < starts_.size(); ++bin) starts_[bin] += starts_[bin - 1];
    members_.resize(starts_.back());
    // A cursor for each bin, kept apart so that starts_ stays whole for assign. Indices enter in
    // rising order, so of two centres equally near the lower one wins.
    std::vector<int> filled(starts_.begin(), starts_.end() - 1);
    for (int index = 0; index < static_cast<int>(centres.size()); ++index) {
      const cv::Rect& cover = covers[index];
      for (int row = cover.y; row < cover.br().y; ++row) {
        for (int column = cover.x; column < cover.br().x; ++column)
          members_[filled[row * columns_ + column]++] = index;
      }
    }
  }

  // Gives each pixel the nearest centre of its bin, and sums what each centre won.
  void assign(const cv::Mat3b& picture, const std::vector<Centre>& centres, cv::Mat1i& labels,
              std::vector<Sums>& won) const {
    // A slot is one centre in one bin, and a bin lies in one task's row, so no two tasks write to
    // the same sums.
    std::vector<Sums> slots(members_.size(), Sums{});
    for_each_index(rows_, [&](int row) {
      const int bottom = std::min(area_.height, (row + 1) * side_);
      for (int y = row * side_; y < bottom; ++y) {
        for (int column = 0; column < columns_; ++column)
          assign_run(picture, centres, labels, slots, row, column, y);
      }
    });
    won.assign(centres.size(), Sums{});
    for (std::size_t slot = 0; slot < members_.size(); ++slot) won[members_[slot]].add(slots[slot]);
  }

 private:
  void assign_run(const cv::Mat3b& picture, const std::vector<Centre>& centres, cv::Mat1i& labels,
                  std::vector<Sums>& slots, int row, int column, int y) const {
    const int bin = row * columns_ + column;
    const int first = starts_[bin];
    const int last = starts_[bin + 1];
    if (first == last) return;  // the pixels keep the centres they had
    const cv::Vec3b* colours = picture[y];
    int* label = labels[y];
    const int right = std::min(area_.width, (column + 1) * side_);
    for (int x = column * side_; x < right; ++x) {
      const cv::Vec3f colour = colours[x];
      const cv::Point2f place(static_cast<float>(x), static_cast<float>(y));
      float nearest = std::numeric_limits<float>::max();
      int chosen = first;
      for (int slot = first; slot < last; ++slot) {
        const Centre& centre = centres[members_[slot]];
        const cv::Point2f apart = place - centre.at;
        const cv::Vec3f unlike = colour - centre.colour;
        const float distance = unlike.dot(unlike) + centre.weight * apart.dot(apart);
        chosen = distance < nearest ? slot : chosen;
        nearest = std::min(nearest, distance);
      }
      label[x] = members_[chosen];
      slots[chosen].add(x, y, colours[x]);
    }
  }

  cv::Size area_;
  int side_;
  int columns_;
  int rows_;
  std::vector<int> starts_;
  std::vector<int> members_;
};

// Each centre moves to the middle of the pixels it won and takes their mean colour.
void recentre(const std::vector<Sums>& won, std::vector<Centre>& centres) {
  for (std::size_t index = 0; index < centres.size(); ++index) {
    const Sums& sum = won[index];
    // A centre that won nothing stays as it is, for there is no mean to take.
    if (sum.count == 0) continue;
    const double count = static_cast<double>(sum.count);
    centres[index].at =
        cv::Point2f(static_cast<float>(sum.x / count), static_cast<float>(sum.y / count));
    centres[index].colour =
        cv::Vec3f(cv::Vec3d(static_cast<double>(sum.blue), static_cast<double>(sum.green),
                            static_cast<double>(sum.red)) /
                  count);
  }
}

constexpr int crumb_strip_rows = 64;
constexpr int unsettled = -1;

std::vector<int> areas_of(const Regions& pieces) {
  const int strips = (pieces.labels.rows + crumb_strip_rows - 1) / crumb_strip_rows;
  std::vector<std::vector<int>> counts(strips);
  for_each_strip(
      pieces.labels.rows,
      [&](cv::Range rows) {
        std::vector<int>& count = counts[rows.start / crumb_strip_rows];
        count.assign(pieces.count, 0);
        for (int y = rows.start; y < rows.end; ++y) {
          for (const int piece : std::span(pieces.labels[y], pieces.labels.cols)) ++count[piece];
        }
      },
      crumb_strip_rows);
  std::vector<int> areas(pieces.count, 0);
  for (const std::vector<int>& count : counts) {
    for (int piece = 0; piece < pieces.count; ++piece) areas[piece] += count[piece];
  }
  return areas;
}

// Where each crumb touches another piece, in the order of a scan.
std::vector<std::pair<int, int>> crumb_contacts(const Regions& pieces,
                                                const std::vector<int>& into) {
  const cv::Mat1i& piece = pieces.labels;
  const int strips = (piece.rows + crumb_strip_rows - 1) / crumb_strip_rows;
  std::vector<std::vector<std::pair<int, int>>> found(strips);
  for_each_strip(
      piece.rows,
      [&](cv::Range rows) {
        auto& contacts = found[rows.start / crumb_strip_rows];
        for (int y = rows.start; y < rows.end; ++y) {
          for (int x = 0; x < piece.cols; ++x) {
            const int own = piece(y, x);
            if (into[own] != unsettled) continue;
            const auto touch = [&](int beside) {
              if (beside != own) contacts.emplace_back(own, beside);
            };
            if (x > 0) touch(piece(y, x - 1));
            if (y > 0) touch(piece(y - 1, x));
            if (x + 1 < piece.cols) touch(piece(y, x + 1));
            if (y + 1 < piece.rows) touch(piece(y + 1, x));
          }
        }
      },
      crumb_strip_rows);
  std::vector<std::pair<int, int>> all;
  for (const auto& contacts : found) all.insert(all.end(), contacts.begin(), contacts.end());
  return all;
}

// A cell may fall apart into pieces; each piece too small to be a cell joins the first piece
// beside it, in the order of a scan, that is large enough or has joined one. The numbers then
// follow the scan, as for any regions.
Regions without_crumbs(const cv::Mat1i& labels, int least_area) {
  const Regions pieces = regions_of(labels);
  const std::vector<int> areas = areas_of(pieces);
  std::vector<int> into(pieces.count);
  for (int piece = 0; piece < pieces.count; ++piece)
    into[piece] = areas[piece] >= least_area ? piece : unsettled;
  const std::vector<std::pair<int, int>> contacts = crumb_contacts(pieces, into);
  // A crumb with none but crumbs around it waits for a pass in which one of them has settled. A
  // pass that settles nothing ends the loop.
  for (bool settling = true; settling;) {
    settling = false;
    for (const auto& [crumb, beside] : contacts) {
      if (into[crumb] != unsettled || into[beside] == unsettled) continue;
      // Copying the neighbour's target, not its number, leaves no chains: a crumb beside one that
      // joined 7 also joins 7.
      into[crumb] = into[beside];
      settling = true;
    }
  }
  Regions cells{cv::Mat1i(labels.size())};
  std::vector<int> numbers(pieces.count, unsettled);
  for (int y = 0; y < labels.rows; ++y) {
    for (int x = 0; x < labels.cols; ++x) {
      const int own = pieces.labels(y, x);
      // A crumb that never reached a large piece stays a cell of its own, as when the whole
      // picture is smaller than least_area.
      const int kept = into[own] == unsettled ? own : into[own];
      if (numbers[kept] == unsettled) numbers[kept] = cells.count++;
      cells.labels(y, x) = numbers[kept];
    }
  }
  return cells;
}

}  // namespace

Regions fitted_cells(const Study& study, const CellSizes& sizes) {
  const cv::Mat3b smooth = gaussian(study.picture, 0.8);
  const cv::Mat1f density = detail_density(study.picture, sizes.largest / 3);
  std::vector<Centre> centres;
  for (const Seed& seed : Quadtree(density, smooth.size(), sizes, study.origin).seeds()) {
    // Sets place against colour: at a compactness of 10 and a size of 20 the weight is 0.25, so 20
    // pixels of distance count as much as a colour difference of 10.
    const float weight = sizes.compactness * sizes.compactness / (seed.size * seed.size);
    centres.push_back({seed.at, smooth(study.pixel_at(seed.at)), seed.size, weight});
  }
  Bins bins(smooth.size(), sizes.smallest);
  // Starts at 0 because assign leaves alone the pixels of a bin that no centre reaches.
  cv::Mat1i labels(smooth.size(), 0);
  std::vector<Sums> won;
  for (int round = 0; round < clustering_rounds; ++round) {
    bins.fill(centres);
    bins.assign(smooth, centres, labels, won);
    recentre(won, centres);
  }
  // A quarter of the smallest square, and never under 6 pixels: a smallest size of 16 makes crumbs
  // of pieces under 64.
  return without_crumbs(labels, std::max(6, cvRound(sizes.smallest * sizes.smallest / 4)));
}

}  // namespace quorle::host
