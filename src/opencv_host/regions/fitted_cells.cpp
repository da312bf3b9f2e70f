#include "opencv_host/regions/fitted_cells.h"

#include <cmath>
#include <limits>

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/forms.h"
#include "opencv_host/core/mixing.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/regions/features.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

constexpr int clustering_rounds = 4;

struct Seed {
  cv::Point2f at;
  float size;
};

// Splits the squares of a grid on the whole picture wherever the detail under one asks for cells
// smaller than it, and lays one seed in each square that stays.
class Quadtree {
 public:
  Quadtree(const cv::Mat1f& density, const CellSizes& sizes, cv::Point2f origin)
      : sizes_(sizes), origin_(origin), area_(density.size()) {
    cv::integral(density, sums_, CV_64F);
  }

  std::vector<Seed> seeds() {
    const float top = sizes_.largest;
    const cv::Point first(cvFloor(origin_.x / top), cvFloor(origin_.y / top));
    const cv::Point last(cvFloor((origin_.x + area_.width) / top),
                         cvFloor((origin_.y + area_.height) / top));
    for (int row = first.y; row <= last.y; ++row) {
      for (int column = first.x; column <= last.x; ++column) visit({column, row}, top, 0);
    }
    return std::move(seeds_);
  }

 private:
  void visit(cv::Point square, float size, int level) {
    const cv::Point2f corner = cv::Point2f(square) * size - origin_;
    const cv::Rect covered = cv::Rect(cvFloor(corner.x), cvFloor(corner.y), cvCeil(size) + 1,
                                      cvCeil(size) + 1) &
                             cv::Rect({}, area_);
    if (covered.empty()) return;
    const double total = sums_(covered.br()) - sums_(covered.y, covered.br().x) -
                         sums_(covered.br().y, covered.x) + sums_(covered.tl());
    const auto density = static_cast<float>(total / covered.area());
    const float wanted =
        sizes_.largest * std::pow(sizes_.smallest / sizes_.largest, std::clamp(density, 0.0F, 1.0F));
    if (size / 2 >= sizes_.smallest * 0.99F && wanted < size * 0.7F) {
      for (int below = 0; below < 4; ++below)
        visit(2 * square + cv::Point(below % 2, below / 2), size / 2, level + 1);
      return;
    }
    const auto seed = static_cast<std::uint32_t>(2 * level);
    const cv::Point2f jitter(signed_noise(square.x, square.y, seed),
                             signed_noise(square.x, square.y, seed + 1));
    const cv::Point2f at = corner + (cv::Point2f(1, 1) + jitter * sizes_.irregularity) * size / 2;
    seeds_.push_back({{std::clamp<float>(at.x, covered.x, covered.br().x - 1.0F),
                       std::clamp<float>(at.y, covered.y, covered.br().y - 1.0F)},
                      size});
  }

  CellSizes sizes_;
  cv::Point2f origin_;
  cv::Size area_;
  cv::Mat1d sums_;
  std::vector<Seed> seeds_;
};

struct Centre {
  cv::Point2f at;
  cv::Vec3f colour;
  float reach;   // how far from its place the centre claims pixels
  float weight;  // of a squared distance in pixels, against a squared colour difference
};

// Each pixel may only join the centres whose reach covers its square of the bins.
class Bins {
 public:
  Bins(cv::Size area, float side) : side_(std::max(2.0F, side)) {
    columns_ = cvCeil(area.width / side_) + 1;
    lists_.resize(static_cast<std::size_t>(columns_) * (cvCeil(area.height / side_) + 1));
  }

  void fill(const std::vector<Centre>& centres) {
    for (std::vector<int>& list : lists_) list.clear();
    const int rows = static_cast<int>(lists_.size()) / columns_;
    for (int index = 0; index < static_cast<int>(centres.size()); ++index) {
      const Centre& centre = centres[index];
      const int left = std::max(0, cvFloor((centre.at.x - centre.reach) / side_));
      const int right = std::min(columns_ - 1, cvFloor((centre.at.x + centre.reach) / side_));
      const int top = std::max(0, cvFloor((centre.at.y - centre.reach) / side_));
      const int bottom = std::min(rows - 1, cvFloor((centre.at.y + centre.reach) / side_));
      for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column)
          lists_[row * columns_ + column].push_back(index);
      }
    }
  }

  const std::vector<int>& at(int x, int y) const {
    return lists_[static_cast<int>(y / side_) * columns_ + static_cast<int>(x / side_)];
  }

 private:
  float side_;
  int columns_;
  std::vector<std::vector<int>> lists_;
};

void assign(const cv::Mat3b& picture, const std::vector<Centre>& centres, const Bins& bins,
            cv::Mat1i& labels) {
  for_each_row(picture.rows, [&](int y) {
    for (int x = 0; x < picture.cols; ++x) {
      const cv::Vec3f colour = picture(y, x);
      const cv::Point2f place(static_cast<float>(x), static_cast<float>(y));
      float nearest = std::numeric_limits<float>::max();
      for (const int index : bins.at(x, y)) {
        const Centre& centre = centres[index];
        const cv::Point2f apart = place - centre.at;
        if (std::max(std::abs(apart.x), std::abs(apart.y)) > centre.reach) continue;
        const cv::Vec3f unlike = colour - centre.colour;
        const float distance = unlike.dot(unlike) + centre.weight * apart.dot(apart);
        if (distance < nearest) {
          nearest = distance;
          labels(y, x) = index;
        }
      }
    }
  });
}

// Each centre moves to the middle of its pixels and takes their mean colour.
void recentre(const cv::Mat3b& picture, const cv::Mat1i& labels, std::vector<Centre>& centres) {
  struct Sums {
    double count, x, y, blue, green, red;
  };
  std::vector<Sums> sums(centres.size());
  for (int y = 0; y < picture.rows; ++y) {
    for (int x = 0; x < picture.cols; ++x) {
      Sums& sum = sums[labels(y, x)];
      const cv::Vec3b colour = picture(y, x);
      sum = {sum.count + 1, sum.x + x,         sum.y + y,
             sum.blue + colour[0], sum.green + colour[1], sum.red + colour[2]};
    }
  }
  for (std::size_t index = 0; index < centres.size(); ++index) {
    const Sums& sum = sums[index];
    if (sum.count == 0) continue;
    centres[index].at = cv::Point2f(cv::Point2d(sum.x, sum.y) / sum.count);
    centres[index].colour = cv::Vec3f(cv::Vec3d(sum.blue, sum.green, sum.red) / sum.count);
  }
}

}  // namespace

cv::Mat1f detail_density(const cv::Mat3b& picture, float reach) {
  const cv::Mat grey = gaussian(as_floats(as_grey(picture)), 1);
  cv::Mat1f across;
  cv::Mat1f down;
  cv::Sobel(grey, across, CV_32F, 1, 0, 3, 1.0 / 8);
  cv::Sobel(grey, down, CV_32F, 0, 1, 3, 1.0 / 8);
  cv::Mat1f detail;
  cv::magnitude(across, down, detail);
  // Eyes and lips are more than their edges: their darkness counts as well.
  cv::Mat1f features;
  features_of(picture).convertTo(features, CV_32F, 12.0 / 255);
  const cv::Mat1f crowd = gaussian(detail + features, reach);
  cv::Mat1f density(picture.size());
  for_each_row(picture.rows, [&](int y) {
    for (int x = 0; x < picture.cols; ++x) density(y, x) = ramp(3, 14, crowd(y, x));
  });
  return density;
}

Regions fitted_cells(const Study& study, const CellSizes& sizes) {
  const cv::Mat3b smooth = gaussian(study.picture, 0.8);
  const cv::Mat1f density = detail_density(study.picture, sizes.largest / 3);
  std::vector<Centre> centres;
  for (const Seed& seed : Quadtree(density, sizes, study.origin).seeds()) {
    const float weight = sizes.compactness * sizes.compactness / (seed.size * seed.size);
    centres.push_back({seed.at, smooth(study.pixel_at(seed.at)), seed.size, weight});
  }
  Bins bins(smooth.size(), sizes.smallest);
  cv::Mat1i labels(smooth.size(), 0);
  for (int round = 0; round < clustering_rounds; ++round) {
    bins.fill(centres);
    assign(smooth, centres, bins, labels);
    if (round + 1 < clustering_rounds) recentre(smooth, labels, centres);
  }
  return without_slivers(regions_of(labels), study.picture, 1);
}

}  // namespace quorle::host
