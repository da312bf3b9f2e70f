// Exemplar-based filling: the hole is closed from its rim inwards, one patch at a time, each time
// at the place of the rim that is surest (most of its patch known) and where an edge runs into the
// hole, so that edges carry on before flat areas close over them. Each patch is copied from the
// place of the photo whose known pixels match it best, favouring near places and places that carry
// on the pieces copied beside it.
#include "opencv_host/retouch/exemplar_fill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <span>
#include <tuple>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// Patches are 9 by 9 pixels of the picture that the filling is planned on.
constexpr int half = 4;
constexpr int side = 2 * half + 1;
// The filling is planned on a reduced picture in which no part of the hole has more than this many
// pixels, and carried out at full size by copying from the same places, which brings back the fine
// texture.
constexpr double most_planned = 6000;
// How far, on the reduced picture, a source is looked for at first. Where none is that near, the
// search widens.
constexpr int first_reach = 48;
// A source that carries on a neighbouring piece is taken while it matches no more than this many
// times worse than the best.
constexpr double most_incoherence = 1.3;
// The most that a copied patch is made lighter or darker by, in levels of each channel.
constexpr float most_shift = 10;
// What a source's squared distance from the target adds to each known pixel's squared difference:
// of two that match alike, the nearer is taken, since a photo changes from place to place.
constexpr std::int64_t farness = 2;
// Lets the surest places go first where only a faint edge meets the rim. A strong edge is carried
// on sooner, but not so far ahead of the rest that it runs deep into the hole.
constexpr float least_data = 0.3F;

struct Plan {
  cv::Mat3b picture;
  cv::Mat1b hole;     // 255 wherever any full-size pixel is in the hole
  cv::Mat1b allowed;  // 255 wherever every full-size pixel may be copied from
  cv::Mat2i sources;  // for the pixels of the hole: where, relative to them, they were copied from
  cv::Mat3f shifts;   // and what was added to the colour copied
};

// Every `factor` by `factor` block of the photo becomes one pixel.
Plan reduced(const cv::Mat3b& photo, const cv::Mat1b& hole, const cv::Mat1b& allowed, int factor) {
  const cv::Size size((photo.cols + factor - 1) / factor, (photo.rows + factor - 1) / factor);
  Plan plan{.sources = cv::Mat2i(size, cv::Vec2i()), .shifts = cv::Mat3f(size, cv::Vec3f())};
  if (factor == 1) {
    plan.picture = photo.clone();
    plan.hole = hole.clone();
    plan.allowed = allowed.clone();
    return plan;
  }
  const int right = size.width * factor - photo.cols;
  const int bottom = size.height * factor - photo.rows;
  const auto shares = [&](const cv::Mat& mask) {
    cv::Mat padded;
    cv::copyMakeBorder(mask, padded, 0, bottom, 0, right, cv::BORDER_REPLICATE);
    cv::Mat share;
    cv::resize(cv::Mat1f(padded), share, size, 0, 0, cv::INTER_AREA);
    return share;
  };
  cv::Mat padded;
  cv::copyMakeBorder(photo, padded, 0, bottom, 0, right, cv::BORDER_REPLICATE);
  cv::resize(padded, plan.picture, size, 0, 0, cv::INTER_AREA);
  plan.hole = shares(hole) > 0;
  plan.allowed = shares(allowed) > 254.5;
  return plan;
}

struct Match {
  std::int64_t distance = std::numeric_limits<std::int64_t>::max();  // see `Filler::cost`
  int away = 0;  // squared distance of the source from the target: the nearer wins a tie
  int index = -1;

  bool operator<(const Match& other) const {
    return std::tie(distance, away, index) < std::tie(other.distance, other.away, other.index);
  }
};

struct Known {
  int offset;  // in bytes from the patch's centre
  cv::Vec3b colour;
};

class Filler {
 public:
  explicit Filler(Plan& plan)
      : plan_(plan), picture_(plan.picture), known_(~plan.hole), priority_(picture_.size(), -1.0F) {
    known_.convertTo(confidence_, CV_32F, 1.0 / 255);
    // A source is a patch that lies wholly in the photo, wholly outside the hole and wholly where
    // copying is allowed.
    cv::erode(known_ & plan.allowed, usable_, cv::Mat(side, side, CV_8U, cv::Scalar(1)), {-1, -1},
              1, cv::BORDER_CONSTANT, cv::Scalar(0));
  }

  bool has_sources() const { return cv::countNonZero(usable_) > 0; }

  void fill() {
    rank(cv::Rect({}, picture_.size()));
    while (!queue_.empty()) {
      const auto [priority, index] = queue_.top();
      queue_.pop();
      if (priority_(index / width(), index % width()) != priority) continue;
      const cv::Point target(index % width(), index / width());
      const std::vector<Known> list = known_around(target);
      copy_patch(target, best_source(target, list), list);
      rank(cv::Rect(target - cv::Point(side, side), cv::Size(2 * side + 1, 2 * side + 1)));
    }
  }

 private:
  int width() const { return picture_.cols; }
  bool inside(cv::Point p) const { return cv::Rect({}, picture_.size()).contains(p); }
  bool known(cv::Point p) const { return known_(p) != 0; }
  bool known_clamped(int x, int y) const {
    return known_(std::clamp(y, 0, picture_.rows - 1), std::clamp(x, 0, picture_.cols - 1)) != 0;
  }
  float grey(cv::Point p) const {
    const cv::Vec3b c = picture_(p);
    return (static_cast<float>(c[0]) + static_cast<float>(c[1]) + static_cast<float>(c[2])) / 3;
  }

  cv::Rect patch_at(cv::Point centre) const {
    return cv::Rect(centre - cv::Point(half, half), cv::Size(side, side)) &
           cv::Rect({}, picture_.size());
  }

  bool on_rim(cv::Point p) const {
    if (known(p)) return false;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const cv::Point q = p + cv::Point(dx, dy);
        if (inside(q) && known(q)) return true;
      }
    }
    return false;
  }

  // How strongly an edge of the known part runs into the hole across the rim at p.
  float data_at(cv::Point p, const cv::Rect& patch) const {
    const auto k = [&](int dx, int dy) { return known_clamped(p.x + dx, p.y + dy) ? 1.0F : 0.0F; };
    // Points out of the known part, across the rim.
    const float nx = k(-1, -1) + 2 * k(-1, 0) + k(-1, 1) - k(1, -1) - 2 * k(1, 0) - k(1, 1);
    const float ny = k(-1, -1) + 2 * k(0, -1) + k(1, -1) - k(-1, 1) - 2 * k(0, 1) - k(1, 1);
    const float length = std::hypot(nx, ny);
    if (length == 0) return 0;
    cv::Point2f strongest;
    float most = -1;
    for (int y = patch.y + 1; y < patch.br().y - 1; ++y) {
      for (int x = patch.x + 1; x < patch.br().x - 1; ++x) {
        const cv::Point q(x, y);
        if (!known(q) || !known(q + cv::Point(1, 0)) || !known(q - cv::Point(1, 0)) ||
            !known(q + cv::Point(0, 1)) || !known(q - cv::Point(0, 1)))
          continue;
        const cv::Point2f slope((grey(q + cv::Point(1, 0)) - grey(q - cv::Point(1, 0))) / 2,
                                (grey(q + cv::Point(0, 1)) - grey(q - cv::Point(0, 1))) / 2);
        if (slope.dot(slope) > most) {
          most = slope.dot(slope);
          strongest = slope;
        }
      }
    }
    // The edge runs across the slope.
    return std::abs(-strongest.y * nx + strongest.x * ny) / length / 255;
  }

  void rank(const cv::Rect& area) {
    const cv::Rect visible = area & cv::Rect({}, picture_.size());
    for (int y = visible.y; y < visible.br().y; ++y) {
      for (int x = visible.x; x < visible.br().x; ++x) {
        const cv::Point p(x, y);
        if (!on_rim(p)) {
          priority_(p) = -1;
          continue;
        }
        const cv::Rect patch = patch_at(p);
        const auto sureness =
            static_cast<float>(cv::sum(confidence_(patch))[0] / static_cast<double>(side * side));
        const float priority = sureness * (data_at(p, patch) + least_data);
        priority_(p) = priority;
        queue_.push({priority, y * width() + x});
      }
    }
  }

  // The known pixels of the patch at `target`.
  std::vector<Known> known_around(cv::Point target) const {
    std::vector<Known> list;
    const auto step = static_cast<int>(picture_.step1());
    for (int dy = -half; dy <= half; ++dy) {
      for (int dx = -half; dx <= half; ++dx) {
        const cv::Point q = target + cv::Point(dx, dy);
        if (inside(q) && known(q)) list.push_back({dy * step + 3 * dx, picture_(q)});
      }
    }
    return list;
  }

  // The source patch whose pixels match the known ones of the patch at `target` best. Rows are
  // searched outwards from the target's, and each only as far out as a source's farness alone
  // does not yet cost more than the best match so far: what lies beyond could not win, so the
  // choice is the one a search of the whole window makes.
  cv::Point best_source(cv::Point target, const std::vector<Known>& list) const {
    const std::int64_t per_away = static_cast<std::int64_t>(list.size()) * farness;
    for (int reach = first_reach;; reach *= 2) {
      const cv::Rect window =
          cv::Rect(target - cv::Point(reach, reach), cv::Size(2 * reach + 1, 2 * reach + 1)) &
          cv::Rect({}, picture_.size());
      Match best;
      for (int dy = 0; dy <= reach; ++dy) {
        if (per_away * dy * dy > best.distance) break;
        for (const int y : {target.y - dy, target.y + dy}) {
          if (y >= window.y && y < window.br().y) search_row(target, y, window, list, best);
          if (dy == 0) break;
        }
      }
      if (best.index >= 0) return coherent_with(target, list, best);
      if (window.area() == picture_.size().area()) return target;  // no source at all
    }
  }

  // Brings `best` up to date with the sources of row y of the window, from the target's column
  // outwards.
  void search_row(cv::Point target, int y, const cv::Rect& window, const std::vector<Known>& list,
                  Match& best) const {
    const std::int64_t per_away = static_cast<std::int64_t>(list.size()) * farness;
    const int dy = y - target.y;
    const uchar* usable = usable_.ptr(y);
    const uchar* row = picture_.ptr(y);
    const auto consider = [&](int x) {
      if (x < window.x || x >= window.br().x || usable[x] == 0) return;
      const int away = (x - target.x) * (x - target.x) + dy * dy;
      const std::int64_t start = per_away * away;
      if (start > best.distance) return;
      cv::Vec3i differences;
      const std::int64_t distance = cost(row + 3 * x, list, start, best.distance, differences);
      best = std::min(best, Match{distance, away, y * width() + x});
    };
    consider(target.x);
    for (int dx = 1; dx <= window.width; ++dx) {
      if (per_away * (dx * dx + dy * dy) > best.distance) break;
      consider(target.x - dx);
      consider(target.x + dx);
    }
  }

  // The best match, or a source that carries on a piece already copied next to the target where
  // that matches nearly as well: fewer, larger pieces show fewer seams.
  cv::Point coherent_with(cv::Point target, const std::vector<Known>& list,
                          const Match& best) const {
    cv::Point chosen(best.index % width(), best.index / width());
    double lowest = static_cast<double>(best.distance) * most_incoherence;
    std::vector<cv::Point> tried;
    for (int dy = -half; dy <= half; ++dy) {
      for (int dx = -half; dx <= half; ++dx) {
        const cv::Point p = target + cv::Point(dx, dy);
        if (!inside(p) || plan_.hole(p) == 0 || !known(p)) continue;
        const cv::Point source = target + cv::Point(plan_.sources(p));
        if (!inside(source) || usable_(source) == 0 ||
            std::find(tried.begin(), tried.end(), source) != tried.end())
          continue;
        tried.push_back(source);
        // Carrying a piece on costs nothing for its distance.
        const auto distance = static_cast<double>(distance_at(source, list));
        if (distance < lowest) {
          lowest = distance;
          chosen = source;
        }
      }
    }
    return chosen;
  }

  // How badly a source fits the known pixels of a target, after `start`: the sum of their squared
  // differences. `differences` gets the sums of the differences; `bound` lets the sum stop once it
  // passes that.
  QUORLE_INLINE static std::int64_t cost(const uchar* centre, const std::vector<Known>& list,
                                         std::int64_t start, std::int64_t bound,
                                         cv::Vec3i& differences) {
    std::int64_t squares = 0;
    differences = {};
    for (const Known& known : list) {
      const uchar* pixel = centre + known.offset;
      for (int c = 0; c < 3; ++c) {
        const int difference = pixel[c] - known.colour[c];
        squares += difference * difference;
        differences[c] += difference;
      }
      if (start + squares > bound) return std::numeric_limits<std::int64_t>::max();
    }
    return start + squares;
  }

  std::int64_t distance_at(cv::Point source, const std::vector<Known>& list) const {
    cv::Vec3i differences;
    return cost(picture_.ptr(source.y) + 3 * source.x, list, 0,
                std::numeric_limits<std::int64_t>::max(), differences);
  }

  void copy_patch(cv::Point target, cv::Point source, const std::vector<Known>& list) {
    if (source == target) return;
    const float sureness = static_cast<float>(cv::sum(confidence_(patch_at(target)))[0]) /
                           static_cast<float>(side * side);
    // The source is brought a little towards the mean colour of the target's known pixels, which
    // keeps smooth shading smooth; more would wash out what differs in earnest.
    cv::Vec3i differences;
    cost(picture_.ptr(source.y) + 3 * source.x, list, 0, std::numeric_limits<std::int64_t>::max(),
         differences);
    cv::Vec3f shift = -cv::Vec3f(differences) / static_cast<float>(list.size());
    for (float& channel : shift.val) channel = std::clamp(channel, -most_shift, most_shift);
    for (int dy = -half; dy <= half; ++dy) {
      for (int dx = -half; dx <= half; ++dx) {
        const cv::Point p = target + cv::Point(dx, dy);
        if (!inside(p) || known(p)) continue;
        picture_(p) = cv::Vec3f(picture_(source + cv::Point(dx, dy))) + shift;
        known_(p) = 255;
        confidence_(p) = sureness;
        plan_.sources(p) = cv::Vec2i(source.x - target.x, source.y - target.y);
        plan_.shifts(p) = shift;
      }
    }
  }

  struct Ranked {
    float priority;
    int index;
    // The highest priority first; of equals, the first in reading order.
    bool operator<(const Ranked& other) const {
      return std::tie(priority, other.index) < std::tie(other.priority, index);
    }
  };

  Plan& plan_;
  cv::Mat3b picture_;
  cv::Mat1b known_;
  cv::Mat1f confidence_;
  cv::Mat1b usable_;
  cv::Mat1f priority_;
  std::priority_queue<Ranked> queue_;
};

// Carries the plan out at full size. The colour of a pixel of the hole is copied from where the
// reduced pixels around it were copied from, at the same spot, in shares that fade from one to the
// next, so that the seams between patches are soft. The planned colour stands in where no such
// place is known.
class CarriedOut {
 public:
  CarriedOut(const cv::Mat3b& photo, const cv::Mat1b& hole, const Plan& plan, int factor)
      : photo_(photo), hole_(hole), plan_(plan), factor_(factor), columns_(photo.cols) {
    for (int x = 0; x < photo.cols; ++x) columns_[x] = nearby(x);
  }

  // The pixels of a run share the reduced pixels around them, so those are looked up once a run.
  void row(int y, cv::Vec3b* out) const {
    const Nearby rows = nearby(y);
    const uchar* in_hole = hole_.ptr(y);
    std::array<Source, 9> sources;
    int count = 0;
    int run = -1;  // the reduced column of the current run
    for (int x = 0; x < photo_.cols; ++x) {
      if (in_hole[x] == 0) continue;
      const Nearby& columns = columns_[x];
      if (columns.nearest != run) {
        run = columns.nearest;
        count = sources_around(y, run, rows, sources);
      }
      out[x] = colour_at({x, y}, columns, std::span(sources.data(), count));
    }
  }

 private:
  static constexpr double reach = 1.5;  // in reduced pixels

  // Along one axis, the reduced pixel nearest to a full-size one and the shares of it and of its
  // two neighbours.
  struct Nearby {
    int nearest;
    std::array<double, 3> shares;
  };

  // A reduced pixel of the hole near a run: where its pixels were copied from, in full-size pixels
  // relative to them, and what was added to them.
  struct Source {
    const uchar* photo;  // the row copied from, and that row of the hole
    const uchar* hole;
    int offset;  // in full-size columns
    cv::Vec3d shift;
    int column;  // -1, 0 or 1: left of, at or right of the run's reduced column
    double row_share;
  };

  Nearby nearby(int position) const {
    const double spot = (position + 0.5) / factor_ - 0.5;
    Nearby result{cvRound(spot), {}};
    for (int d = -1; d <= 1; ++d)
      result.shares[d + 1] = std::max(0.0, 1 - std::abs(result.nearest + d - spot) / reach);
    return result;
  }

  // The reduced pixels of the hole around reduced column `column` and the row's nearest one, in
  // the order in which their shares are summed.
  int sources_around(int row, int column, const Nearby& rows,
                     std::array<Source, 9>& sources) const {
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      const int y = rows.nearest + dy;
      if (y < 0 || y >= plan_.hole.rows || rows.shares[dy + 1] == 0) continue;
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = column + dx;
        if (x < 0 || x >= plan_.hole.cols || plan_.hole(y, x) == 0) continue;
        const cv::Point offset = factor_ * cv::Point(plan_.sources(y, x));
        const int from = row + offset.y;
        if (from < 0 || from >= photo_.rows) continue;
        sources[count++] = {
            photo_.ptr(from),   hole_.ptr(from), offset.x, cv::Vec3d(plan_.shifts(y, x)), dx,
            rows.shares[dy + 1]};
      }
    }
    return count;
  }

  cv::Vec3b colour_at(cv::Point p, const Nearby& columns, std::span<const Source> sources) const {
    cv::Vec3d sum;
    double shares = 0;
    for (const Source& source : sources) {
      const double column_share = columns.shares[source.column + 1];
      if (column_share == 0) continue;
      const int from = p.x + source.offset;
      if (from < 0 || from >= photo_.cols || source.hole[from] != 0) continue;
      const uchar* colour = source.photo + 3 * from;
      const double share = column_share * source.row_share;
      sum += share * (cv::Vec3d(colour[0], colour[1], colour[2]) + source.shift);
      shares += share;
    }
    if (shares <= 0) {
      return plan_.picture(std::min(p.y / factor_, plan_.picture.rows - 1),
                           std::min(p.x / factor_, plan_.picture.cols - 1));
    }
    return sum / shares;
  }

  const cv::Mat3b& photo_;
  const cv::Mat1b& hole_;
  const Plan& plan_;
  int factor_;
  std::vector<Nearby> columns_;
};

// The number of pixels in the largest connected part of the hole.
double largest_part(const cv::Mat1b& hole) {
  cv::Mat labels;
  cv::Mat sizes;
  cv::Mat centres;
  const int parts = cv::connectedComponentsWithStats(hole(cv::boundingRect(hole)), labels, sizes,
                                                     centres, 8, CV_32S);
  int largest = 0;
  for (int part = 1; part < parts; ++part)
    largest = std::max(largest, sizes.at<int>(part, cv::CC_STAT_AREA));
  return largest;
}

}  // namespace

cv::Mat exemplar_filled(const cv::Mat3b& photo, const cv::Mat1b& hole, cv::Mat1b allowed) {
  if (allowed.empty()) allowed = cv::Mat1b(photo.size(), 255);
  const int factor =
      std::max(1, static_cast<int>(std::ceil(std::sqrt(largest_part(hole) / most_planned))));
  Plan plan = reduced(photo, hole, allowed, factor);
  Filler filler(plan);
  if (!filler.has_sources()) return {};
  filler.fill();

  cv::Mat3b result = photo.clone();
  const CarriedOut carried_out(photo, hole, plan, factor);
  for_each_row(photo.rows, [&](int y) { carried_out.row(y, result[y]); });
  return result;
}

}  // namespace quorle::host
