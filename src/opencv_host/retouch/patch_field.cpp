#include "opencv_host/retouch/patch_field.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/parallel.h"

namespace quorle::host::completion {
namespace {

constexpr int samples_per_patch = 3 * patch_side * patch_side;
// Added to every distance, in squared levels over a patch: among patches that match to within
// the noise of a photo, the nearer and the less used is taken.
constexpr float noise_floor = 9.0F * samples_per_patch;
// A target this much deeper in the hole than another weighs this much less in the vote, per
// pixel: the rim is surer than the middle.
constexpr double rim_preference = 1.3;
// The targets are searched in bands of rows: first every even band, at once, then every odd one,
// so that no band reads a field that another is writing, whatever the number of threads.
constexpr int band_rows = 8;

std::uint32_t mixed(std::uint32_t value) {
  value ^= value >> 16;
  value *= 0x7feb352dU;
  value ^= value >> 15;
  value *= 0x846ca68bU;
  value ^= value >> 16;
  return value;
}

// Random numbers that depend on the seed and the place alone.
class Dice {
 public:
  Dice(std::uint32_t seed, cv::Point place)
      : state_(mixed(seed ^ mixed(static_cast<std::uint32_t>(place.x) * 0x9e3779b9U ^
                                  static_cast<std::uint32_t>(place.y)))) {}

  // An integer from -reach to reach.
  int within(int reach) {
    state_ = mixed(state_ + 0x6d2b79f5U);
    return static_cast<int>(state_ % static_cast<std::uint32_t>(2 * reach + 1)) - reach;
  }

  std::size_t below(std::size_t count) {
    state_ = mixed(state_ + 0x6d2b79f5U);
    return state_ % count;
  }

 private:
  std::uint32_t state_;
};

QUORLE_INLINE int row_distance(const uchar* a, const uchar* b) {
  int sum = 0;
  for (int i = 0; i < 4 * patch_side; ++i) {
    const int difference = a[i] - b[i];
    sum += difference * difference;
  }
  return sum;
}

// The sum of squared differences of the patches at `target` and `source`; once it reaches
// `budget`, some value at least that.
QUORLE_INLINE int distance(const cv::Mat4b& picture, cv::Point target, cv::Point source,
                           int budget) {
  const uchar* a = picture.ptr(target.y - patch_half) + 4 * (target.x - patch_half);
  const uchar* b = picture.ptr(source.y - patch_half) + 4 * (source.x - patch_half);
  int sum = 0;
  for (int row = 0; row < patch_side; ++row) {
    sum += row_distance(a + row * picture.step, b + row * picture.step);
    if (sum >= budget) break;
  }
  return sum;
}

// What a source costs on top of its distance, as a factor.
class Pricing {
 public:
  Pricing(const Field& field, const Preferences& preferences)
      : uses_(field.uses),
        reuse_(static_cast<float>(preferences.reuse)),
        farness_(static_cast<float>(1 / (preferences.nearness * preferences.nearness))) {}

  float factor(cv::Point target, cv::Point source) const {
    const cv::Point away = source - target;
    const auto squared = static_cast<float>(away.dot(away));
    const float extra_uses = std::max(0.0F, uses_(source) - 1);
    return (1 + squared * farness_) * (1 + reuse_ * extra_uses);
  }

  float cost(int distance, float factor) const {
    return (static_cast<float>(distance) + noise_floor) * factor;
  }

 private:
  const cv::Mat1f& uses_;
  float reuse_;
  float farness_;
};

class Searcher {
 public:
  Searcher(const Scale& scale, Field& field, const Preferences& preferences)
      : scale_(scale), field_(field), pricing_(field, preferences) {}

  // Improves the target at `place`, in the field's coordinates, from the neighbours that lie
  // `step` before it and from a random search.
  QUORLE_INLINE void improve(cv::Point place, cv::Point step, int reach, Dice& dice) {
    const cv::Point target = place + field_.box.tl();
    cv::Vec2i& kept = field_.sources(place);
    float& kept_cost = field_.costs(place);
    cv::Point best(kept[0], kept[1]);
    float best_cost = kept_cost;
    const auto consider = [&](cv::Point source) {
      if (source == best || !usable(source)) return;
      const float factor = pricing_.factor(target, source);
      const float budget = best_cost / factor - noise_floor;
      if (budget <= 0) return;
      const int limit = static_cast<int>(std::min(budget, 2e9F));
      const int found = distance(scale_.picture, target, source, limit);
      if (found >= limit) return;
      const float cost = pricing_.cost(found, factor);
      if (cost < best_cost) {
        best = source;
        best_cost = cost;
      }
    };
    for (const cv::Point along : {cv::Point(step.x, 0), cv::Point(0, step.y)}) {
      const cv::Point neighbour = place - along;
      if (!inside(neighbour) || field_.targets(neighbour) == 0) continue;
      const cv::Vec2i source = field_.sources(neighbour);
      consider(cv::Point(source[0], source[1]) + along);
    }
    for (int radius = reach; radius >= 1; radius /= 2)
      consider(best + cv::Point(dice.within(radius), dice.within(radius)));
    kept = cv::Vec2i(best.x, best.y);
    kept_cost = best_cost;
  }

 private:
  bool inside(cv::Point place) const {
    return place.x >= 0 && place.y >= 0 && place.x < field_.box.width &&
           place.y < field_.box.height;
  }
  bool usable(cv::Point source) const {
    return source.x >= 0 && source.y >= 0 && source.x < scale_.usable.cols &&
           source.y < scale_.usable.rows && scale_.usable(source) != 0;
  }

  const Scale& scale_;
  Field& field_;
  Pricing pricing_;
};

QUORLE_VECTORISED void search_band(const Scale& scale, Field& field, const Preferences& preferences,
                                   int band, int reach, bool backwards, std::uint32_t seed) {
  Searcher searcher(scale, field, preferences);
  const int first = band * band_rows;
  const int last = std::min(field.box.height, first + band_rows) - 1;
  const cv::Point step = backwards ? cv::Point(-1, -1) : cv::Point(1, 1);
  const int columns = field.box.width;
  for (int row = 0; row <= last - first; ++row) {
    const int y = backwards ? last - row : first + row;
    const uchar* targets = field.targets.ptr(y);
    for (int column = 0; column < columns; ++column) {
      const int x = backwards ? columns - 1 - column : column;
      if (targets[x] == 0) continue;
      Dice dice(seed, {x, y});
      searcher.improve({x, y}, step, reach, dice);
    }
  }
}

}  // namespace

Field targets_of(const Scale& scale) {
  const cv::Size size = scale.picture.size();
  Field field;
  cv::Mat1b touched;
  cv::dilate(scale.hole, touched, cv::Mat(patch_side, patch_side, CV_8U, cv::Scalar(1)));
  field.box = cv::boundingRect(touched);
  field.targets = cv::Mat1b::zeros(field.box.size());
  // A target's patch lies wholly in the picture; the hole's pixels on the border are covered by
  // the patches one half inwards.
  const cv::Rect inner = cv::Rect(patch_half, patch_half, size.width - 2 * patch_half,
                                  size.height - 2 * patch_half) &
                         field.box;
  if (!inner.empty()) touched(inner).copyTo(field.targets(inner - field.box.tl()));
  field.sources = cv::Mat2i(field.box.size(), cv::Vec2i(-1, -1));
  field.costs = cv::Mat1f(field.box.size(), std::numeric_limits<float>::max());
  field.uses = cv::Mat1f::zeros(size);

  // The picture's edge is no known pixel.
  cv::Mat framed;
  cv::copyMakeBorder(scale.hole(field.box), framed, 1, 1, 1, 1,
                     cv::BORDER_CONSTANT | cv::BORDER_ISOLATED,
                     cv::Scalar(255));
  cv::Mat depths;
  cv::distanceTransform(framed, depths, cv::DIST_L2, cv::DIST_MASK_3);
  field.depths = depths(cv::Rect({1, 1}, field.box.size())).clone();
  return field;
}

void seed_field(const Scale& scale, Field& field, const std::vector<cv::Point>& spares,
                const Preferences& preferences, std::uint32_t seed) {
  constexpr int picks = 6;
  const Pricing pricing(field, preferences);
  for_each_row(field.box.height, [&](int y) {
    for (int x = 0; x < field.box.width; ++x) {
      if (field.targets(y, x) == 0) continue;
      const cv::Point target = cv::Point(x, y) + field.box.tl();
      Dice dice(seed, target);
      for (int pick = 0; pick < picks; ++pick) {
        const cv::Point source = spares[dice.below(spares.size())];
        const float factor = pricing.factor(target, source);
        const float cost = pricing.cost(
            distance(scale.picture, target, source, std::numeric_limits<int>::max()), factor);
        if (cost < field.costs(y, x)) {
          field.costs(y, x) = cost;
          field.sources(y, x) = cv::Vec2i(source.x, source.y);
        }
      }
    }
  });
  price(scale, field, preferences);
}

Field enlarged(const Field& coarse, const Scale& fine, const std::vector<cv::Point>& spares,
               int spare_factor) {
  Field field = targets_of(fine);
  const auto usable = [&](cv::Point p) {
    return p.x >= 0 && p.y >= 0 && p.x < fine.usable.cols && p.y < fine.usable.rows &&
           fine.usable(p) != 0;
  };
  const cv::Rect coarse_area({}, coarse.box.size());
  for_each_row(field.box.height, [&](int y) {
    for (int x = 0; x < field.box.width; ++x) {
      if (field.targets(y, x) == 0) continue;
      const cv::Point target = cv::Point(x, y) + field.box.tl();
      const cv::Point parent(target.x / 2, target.y / 2);
      // The parent's source, or failing that one of its neighbours'.
      bool found = false;
      for (int ring = 0; ring <= 2 && !found; ++ring) {
        for (int dy = -ring; dy <= ring && !found; ++dy) {
          for (int dx = -ring; dx <= ring && !found; ++dx) {
            if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
            const cv::Point near = parent + cv::Point(dx, dy) - coarse.box.tl();
            if (!coarse_area.contains(near) || coarse.targets(near) == 0) continue;
            const cv::Vec2i from = coarse.sources(near);
            const cv::Point source = 2 * cv::Point(from[0], from[1]) + target -
                                     2 * (near + coarse.box.tl());
            if (!usable(source)) continue;
            field.sources(y, x) = cv::Vec2i(source.x, source.y);
            field.costs(y, x) = coarse.costs(near);
            found = true;
          }
        }
      }
      if (found) continue;
      Dice dice(0, target);
      const cv::Point source = spares[dice.below(spares.size())] * spare_factor;
      field.sources(y, x) = cv::Vec2i(source.x, source.y);
    }
  });
  return field;
}

void price(const Scale& scale, Field& field, const Preferences& preferences) {
  // Counted serially: the sum does not depend on the order, but the additions would race.
  cv::Mat1f counts = cv::Mat1f::zeros(scale.picture.size());
  for (int y = 0; y < field.box.height; ++y) {
    for (int x = 0; x < field.box.width; ++x) {
      if (field.targets(y, x) == 0) continue;
      const cv::Vec2i source = field.sources(y, x);
      counts(source[1], source[0]) += 1;
    }
  }
  // A coherent copy uses each source once: about one target per pixel of the sources it covers.
  cv::boxFilter(counts, field.uses, -1, {patch_side, patch_side}, {-1, -1}, true,
                cv::BORDER_CONSTANT);
  const Pricing pricing(field, preferences);
  for_each_row(field.box.height, [&](int y) {
    for (int x = 0; x < field.box.width; ++x) {
      if (field.targets(y, x) == 0) continue;
      const cv::Point target = cv::Point(x, y) + field.box.tl();
      const cv::Vec2i from = field.sources(y, x);
      const cv::Point source(from[0], from[1]);
      field.costs(y, x) =
          pricing.cost(distance(scale.picture, target, source, std::numeric_limits<int>::max()),
                       pricing.factor(target, source));
    }
  });
}

void search(const Scale& scale, Field& field, const Preferences& preferences, int reach,
            bool backwards, std::uint32_t seed) {
  const int bands = (field.box.height + band_rows - 1) / band_rows;
  for (const int parity : {0, 1}) {
    for_each_index((bands + 1 - parity) / 2, [&](int index) {
      search_band(scale, field, preferences, 2 * index + parity, reach, backwards, seed);
    });
  }
}

void vote(Scale& scale, const Field& field, double share) {
  std::vector<float> spread;
  for (int y = 0; y < field.box.height; ++y) {
    for (int x = 0; x < field.box.width; ++x) {
      if (field.targets(y, x) != 0) spread.push_back(field.costs(y, x) / samples_per_patch);
    }
  }
  if (spread.empty()) return;
  // Weights fall off with the distance as in a Gaussian whose width is that of most matches.
  const auto upper = spread.begin() + static_cast<std::ptrdiff_t>(spread.size() * share);
  std::nth_element(spread.begin(), upper, spread.end());
  const double sigma_squared = std::max(1.0F, *upper);
  // Kept as logarithms against underflow: deep in a large hole the rim's preference is tiny.
  cv::Mat1d weights(field.box.size(), 0.0);
  const double per_depth = std::log(rim_preference);
  for_each_row(field.box.height, [&](int y) {
    for (int x = 0; x < field.box.width; ++x) {
      if (field.targets(y, x) == 0) continue;
      const double unlike = field.costs(y, x) / samples_per_patch / (2 * sigma_squared);
      weights(y, x) = std::max(
          std::exp(-std::min(unlike, 200.0) - per_depth * field.depths(y, x)), 1e-300);
    }
  });

  const cv::Rect area({}, field.box.size());
  for_each_row(field.box.height, [&](int y) {
    const uchar* hole = scale.hole.ptr(y + field.box.y);
    for (int x = 0; x < field.box.width; ++x) {
      if (hole[x + field.box.x] == 0) continue;
      double sum[3] = {0, 0, 0};
      double total = 0;
      for (int dy = -patch_half; dy <= patch_half; ++dy) {
        for (int dx = -patch_half; dx <= patch_half; ++dx) {
          const cv::Point target(x - dx, y - dy);
          if (!area.contains(target) || field.targets(target) == 0) continue;
          const cv::Vec2i source = field.sources(target);
          const cv::Vec4b colour = scale.picture(source[1] + dy, source[0] + dx);
          const double weight = weights(target);
          for (int channel = 0; channel < 3; ++channel) sum[channel] += weight * colour[channel];
          total += weight;
        }
      }
      if (total <= 0) continue;
      cv::Vec4b& pixel = scale.picture(y + field.box.y, x + field.box.x);
      for (int channel = 0; channel < 3; ++channel)
        pixel[channel] = cv::saturate_cast<uchar>(sum[channel] / total);
    }
  });
}

}  // namespace quorle::host::completion
