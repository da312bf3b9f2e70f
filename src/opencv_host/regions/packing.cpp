#include "opencv_host/regions/packing.h"

#include <cstring>
#include <mutex>
#include <numbers>
#include <ranges>

#include "opencv_host/basic/morphology.h"

namespace quorle::host {
namespace {

// The board has this many squares to a pixel, so that small shapes can nestle.
constexpr int fineness = 2;
constexpr int turns = 24;
constexpr float turn = 2 * std::numbers::pi_v<float> / turns;
constexpr float shrink_per_round = 0.78F;

// Squares of one row, counted from a shape's centre.
struct Run {
  int y, first, end;
};
using Stencil = std::vector<Run>;

// The squares that a shape covers, on a square grid about its centre.
cv::Mat1b covered_by(const Sprite& shape, float size, float angle, int padding) {
  const int reach = cvCeil(0.75F * size) + padding + 1;
  cv::Mat drawn = cv::Mat::zeros(2 * reach + 1, 2 * reach + 1, CV_8U);
  Marks marks;
  marks.stamp(shape, {cv::Point2f(reach, reach), shape.size_within(size), angle},
              {cv::Vec3f::all(255)}, Tint::flat);
  marks.draw_on(drawn);
  return dilated(drawn > 100, Element::circle, padding);
}

// The widest rows come first, since they are the likeliest to meet something.
Stencil stencil_of(const cv::Mat1b& covered) {
  const int reach = covered.rows / 2;
  Stencil stencil;
  for (int y = 0; y < covered.rows; ++y) {
    for (int x = 1; x < covered.cols; ++x) {
      if (covered(y, x) == 0) continue;
      if (x == 1 || covered(y, x - 1) == 0) stencil.push_back({y - reach, x - reach, 0});
      stencil.back().end = x + 1 - reach;
    }
  }
  std::ranges::stable_sort(stencil, {}, [](Run run) { return run.first - run.end; });
  return stencil;
}

class Board {
 public:
  explicit Board(cv::Size area) : taken_(area * fineness, std::uint8_t{0}) {}

  cv::Size size() const { return taken_.size(); }
  bool taken(cv::Point at) const { return taken_(at) != 0; }

  // The first free square of row `y` from `x` on that lies `step` squares apart from `start`, or
  // the width if there is none.
  int next_free(int y, int x, int start, int step) const {
    const std::uint8_t* row = taken_[y];
    while (x < taken_.cols && row[x] != 0) {
      const auto* free = static_cast<const std::uint8_t*>(std::memchr(row + x, 0, taken_.cols - x));
      if (free == nullptr) return taken_.cols;
      x = static_cast<int>(free - row);
      x += (step - (x - start) % step) % step;
    }
    return std::min(x, taken_.cols);
  }

  bool has_room(const Stencil& stencil, cv::Point at) {
    return std::ranges::none_of(stencil, [&](Run run) {
      const auto squares = under(run, at);
      return !squares.empty() && std::memchr(squares.data(), 1, squares.size()) != nullptr;
    });
  }

  // The last place along the row of `at` where `run` still meets the last taken square that it
  // meets at `at`, or -1 if it meets none there.
  int blocked_until(Run run, cv::Point at) {
    const auto squares = under(run, at);
    const void* last = squares.empty() ? nullptr : memrchr(squares.data(), 1, squares.size());
    if (last == nullptr) return -1;
    return static_cast<int>(static_cast<const std::uint8_t*>(last) - taken_[at.y + run.y]) -
           run.first;
  }

  void take(const Stencil& stencil, cv::Point at) {
    for (const Run run : stencil) std::ranges::fill(under(run, at), 1);
  }

 private:
  std::span<std::uint8_t> under(Run run, cv::Point at) {
    const int y = at.y + run.y;
    if (y < 0 || y >= taken_.rows) return {};
    return {taken_[y] + std::clamp(at.x + run.first, 0, taken_.cols),
            taken_[y] + std::clamp(at.x + run.end, 0, taken_.cols)};
  }

  cv::Mat1b taken_;
};

// The stencils of every shape and turn at one size, each made by the first thread that needs it.
class StencilSet {
 public:
  struct Pair {
    Stencil needed, kept;
  };

  StencilSet(std::span<const Sprite> shapes, float size, int padding)
      : shapes_(shapes), size_(size), padding_(padding), known_(shapes.size() * turns) {}

  const Pair& of(int shape, int notch) {
    Slot& slot = known_[shape * turns + notch];
    std::call_once(slot.made, [&] {
      const float angle = notch * turn;
      slot.pair = {stencil_of(covered_by(shapes_[shape], size_, angle, 0)),
                   stencil_of(covered_by(shapes_[shape], size_, angle, padding_))};
    });
    return slot.pair;
  }

  // The squares that every shape needs at every turn: where they are not free, no shape fits.
  Stencil common() const {
    if (shapes_.empty()) return {};
    std::vector<cv::Mat1b> each(shapes_.size() * turns);
    for_each_index(static_cast<int>(each.size()), [&](int index) {
      each[index] = covered_by(shapes_[index / turns], size_, (index % turns) * turn, 0);
    });
    cv::Mat1b all = each.front();
    for (const cv::Mat1b& covered : each) all &= covered;
    return stencil_of(all);
  }

 private:
  struct Slot {
    std::once_flag made;
    Pair pair;
  };

  std::span<const Sprite> shapes_;
  float size_;
  int padding_;
  std::vector<Slot> known_;
};

cv::Point2f centre_of(cv::Point square) {
  const cv::Point2f half(0.5F, 0.5F);
  return (cv::Point2f(square) + half) / fineness - half;
}

// The places that suit this size are found on all cores, and then taken in order while they last.
void pack_one_size(Board& board, std::span<const Sprite> shapes, const Packing& packing, float size,
                   const Suitor& suitor, std::vector<Packed>& packed) {
  struct Bid {
    cv::Point at;
    int shape, notch;
  };
  const float claim = size * packing.footprint * fineness;
  StencilSet stencils(shapes, claim, cvRound(packing.padding * fineness));
  const int step = std::max(1, cvRound(claim / packing.density));
  const cv::Size extent = board.size();
  // Most free places are gaps too narrow for any shape, and are best known for that before the
  // suitor is asked.
  const Stencil common = stencils.common();
  std::vector<std::vector<Bid>> bids((extent.height + step - 1) / step);
  for_each_index(static_cast<int>(bids.size()), [&](int row) {
    const int y = std::min(row * step + step / 2, extent.height - 1);
    const int start = std::min(row % 2 * step / 2, extent.width - 1);
    for (int x = start; x < extent.width; x += step) {
      x = board.next_free(y, x, start, step);
      if (x >= extent.width) break;
      if (!common.empty()) {
        // No place can be free before the widest row has passed what it meets.
        const int blocked = board.blocked_until(common.front(), {x, y});
        if (blocked >= x) {
          x += (blocked - x) / step * step;
          continue;
        }
      }
      const std::optional<Pose> pose = suitor(centre_of({x, y}), size);
      if (!pose) continue;
      const int notch = (cvRound(pose->angle / turn) % turns + turns) % turns;
      const Stencil& needed = stencils.of(pose->shape, notch).needed;
      if (!needed.empty() && board.has_room(needed, {x, y}))
        bids[row].push_back({{x, y}, pose->shape, notch});
    }
  });
  for (const auto& [at, shape, notch] : bids | std::views::join) {
    if (board.taken(at)) continue;
    const auto& [needed, kept] = stencils.of(shape, notch);
    if (!board.has_room(needed, at)) continue;
    board.take(kept, at);
    packed.push_back({shape, {centre_of(at), shapes[shape].size_within(size), notch * turn}});
  }
}

}  // namespace

std::vector<Packed> pack(cv::Size area, std::span<const Sprite> shapes, Packing packing,
                         const Suitor& suitor) {
  Board board(area);
  std::vector<Packed> packed;
  for (float size = packing.largest; size > 1.1F * packing.smallest; size *= shrink_per_round)
    pack_one_size(board, shapes, packing, size, suitor, packed);
  pack_one_size(board, shapes, packing, packing.smallest, suitor, packed);
  return packed;
}

}  // namespace quorle::host
