#include "opencv_host/retouch/patch_field.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <opencv2/imgproc.hpp>

#include "opencv_host/basic/morphology.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/core/rects.h"
#include "opencv_host/retouch/palette.h"
#include "opencv_host/session.h"

namespace quorle::host::completion {

static_assert(opencv_host::longest_side <= std::numeric_limits<short>::max(),
              "a place must fit in two shorts");

namespace {

constexpr int samples_per_patch = 3 * patch_side * patch_side;
// Added to every distance, in squared levels over a patch: among patches that match to within
// the noise of a photo, the nearer and the less used is taken.
constexpr float noise_floor = 9.0F * samples_per_patch;
// A target a pixel deeper in the hole than another weighs this many times less in the vote: the
// rim is surer than the middle. Depths are counted up to `deepest`, beyond which all are alike.
constexpr float rim_preference = 1.3F;
constexpr float deepest = 20;
constexpr float depth_steps = 10;  // to a pixel, in `Field::depths`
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

// The remainder of a division by a number fixed in advance, found by multiplying instead, which
// is several times faster: exact for every 32-bit number (Lemire, Kaser and Kurz, 2019). The high
// half of the 96-bit product is put together from two 64-bit ones, which cannot overflow.
class Remainder {
 public:
  explicit Remainder(std::uint32_t divisor)
      : divisor_(divisor), inverse_(~std::uint64_t{0} / divisor + 1) {}

  std::uint32_t of(std::uint32_t value) const {
    const std::uint64_t fraction = inverse_ * value;
    const std::uint64_t high =
        (fraction >> 32) * divisor_ + (((fraction & 0xffffffffU) * divisor_) >> 32);
    return static_cast<std::uint32_t>(high >> 32);
  }

 private:
  std::uint64_t divisor_;
  std::uint64_t inverse_;
};

// Random numbers that depend on the seed and the place alone.
class Dice {
 public:
  Dice(std::uint32_t seed, cv::Point place)
      : state_(mixed(seed ^ mixed(static_cast<std::uint32_t>(place.x) * 0x9e3779b9U ^
                                  static_cast<std::uint32_t>(place.y)))) {}

  // An integer from -reach to reach.
  int within(int reach) {
    return static_cast<int>(next() % static_cast<std::uint32_t>(2 * reach + 1)) - reach;
  }
  cv::Point about(cv::Point centre, int reach) {
    return centre + cv::Point(within(reach), within(reach));
  }
  // The same, where `span` divides by 2 * reach + 1.
  int within(int reach, const Remainder& span) { return static_cast<int>(span.of(next())) - reach; }
  cv::Point about(cv::Point centre, int reach, const Remainder& span) {
    return centre + cv::Point(within(reach, span), within(reach, span));
  }
  std::size_t below(std::size_t count) { return next() % count; }

 private:
  std::uint32_t next() { return state_ = mixed(state_ + 0x6d2b79f5U); }

  std::uint32_t state_;
};

bool usable_at(const Scale& scale, cv::Point p) {
  return p.x >= 0 && p.y >= 0 && p.x < scale.usable.cols && p.y < scale.usable.rows &&
         scale.usable(p) != 0;
}

#if defined(__SSE2__)
// The squares of the differences of the bytes of `a` and `b`, summed in four lanes.
QUORLE_INLINE __m128i squared_differences(__m128i a, __m128i b) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_sub_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
  const __m128i high = _mm_sub_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
  return _mm_add_epi32(_mm_madd_epi16(low, low), _mm_madd_epi16(high, high));
}

// A row of a patch is 28 bytes: the first 16, then the 16 that end it, less the 4 of the pixel
// that both hold. Every sum is exact, so the order of the additions does not matter.
QUORLE_INLINE int row_distance(const uchar* a, const uchar* b) {
  static_assert(4 * patch_side == 28);
  const auto load = [](const uchar* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  };
  __m128i sums = _mm_add_epi32(
      squared_differences(load(a), load(b)),
      squared_differences(_mm_srli_si128(load(a + 12), 4), _mm_srli_si128(load(b + 12), 4)));
  sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(1, 0, 3, 2)));
  sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtsi128_si32(sums);
}
#else
QUORLE_INLINE int row_distance(const uchar* a, const uchar* b) {
  int sum = 0;
  for (int i = 0; i < 4 * patch_side; ++i) {
    const int difference = a[i] - b[i];
    sum += difference * difference;
  }
  return sum;
}
#endif

// The sum of squared differences of the patches at `target` and `source`; once it reaches
// `budget`, some value at least that.
QUORLE_INLINE float distance(const cv::Mat4b& picture, cv::Point target, cv::Point source,
                             float budget = std::numeric_limits<float>::max()) {
  const int limit = static_cast<int>(std::min(budget, 2e9F));
  const uchar* a = picture.ptr(target.y - patch_half) + 4 * (target.x - patch_half);
  const uchar* b = picture.ptr(source.y - patch_half) + 4 * (source.x - patch_half);
  int sum = 0;
  for (int row = 0; row < patch_side; ++row) {
    sum += row_distance(a + row * picture.step, b + row * picture.step);
    if (sum >= limit) break;
  }
  return static_cast<float>(sum);
}

// The same over the pixels of the target's patch that are `known`.
float known_distance(const cv::Mat4b& picture, const cv::Mat1b& known, cv::Point target,
                     cv::Point source, float budget) {
  int sum = 0;
  for (int row = -patch_half; row <= patch_half; ++row) {
    const uchar* a = picture.ptr(target.y + row) + 4 * (target.x - patch_half);
    const uchar* b = picture.ptr(source.y + row) + 4 * (source.x - patch_half);
    const uchar* mask = known.ptr(target.y + row) + target.x - patch_half;
    for (int column = 0; column < patch_side; ++column) {
      if (mask[column] == 0) continue;
      for (int channel = 0; channel < 3; ++channel) {
        const int difference = a[4 * column + channel] - b[4 * column + channel];
        sum += difference * difference;
      }
    }
    if (static_cast<float>(sum) >= budget) break;
  }
  return static_cast<float>(sum);
}

// What a source costs on top of its distance: a factor, and a distance from the guide.
class Pricing {
 public:
  Pricing(const Scale& scale, const Field& field, const Preferences& preferences)
      : scale_(scale),
        field_(field),
        reuse_(static_cast<float>(preferences.reuse)),
        farness_(static_cast<float>(1 / (preferences.nearness * preferences.nearness))),
        palette_(preferences.palette),
        shrink_(preferences.shrink) {
    if (preferences.guide <= 0 || scale.means.empty()) return;
    for (int step = 0; step <= static_cast<int>(deepest * depth_steps); ++step) {
      const double depth = step / depth_steps / preferences.guide_depth;
      guidance_.push_back(static_cast<float>(preferences.guide * patch_side * patch_side *
                                             std::exp(-depth * depth)));
    }
  }

  float factor(cv::Point target, cv::Point source) const {
    const cv::Point away = source - target;
    const auto squared = static_cast<float>(away.dot(away));
    const float extra_uses = reuse_ == 0 ? 0 : std::max(0.0F, field_.uses(source) - 1);
    return (1 + squared * farness_) * (1 + reuse_ * extra_uses);
  }

  // What the guide asks of a target's sources: their mean colour, and how much it counts.
  struct Guess {
    float weight = 0;
    cv::Vec3b mean;
  };
  Guess guess_at(cv::Point target) const {
    if (guidance_.empty()) return {};
    return {guidance_[field_.depths(target - field_.box.tl())], scale_.means(target)};
  }

  // How far the source's mean colour lies from the guess.
  float guided(const Guess& guess, cv::Point source) const {
    if (guess.weight == 0) return 0;
    const cv::Vec3b& mean = scale_.means(source);
    int sum = 0;
    for (int channel = 0; channel < 3; ++channel) {
      const int difference = mean[channel] - guess.mean[channel];
      sum += difference * difference;
    }
    return guess.weight * static_cast<float>(sum);
  }

  // What the source's colour costs for being unlike those of the rim near the target.
  float strange(cv::Point target, cv::Point source) const {
    return palette_ == nullptr ? 0 : palette_->cost(target, shrink_, scale_.picture, source);
  }

  static float cost(float distance, float factor) { return (distance + noise_floor) * factor; }

 private:
  const Scale& scale_;
  const Field& field_;
  float reuse_;
  float farness_;
  const Palette* palette_;
  int shrink_;
  std::vector<float> guidance_;  // by depth, in `Field::depths`
};

class Searcher {
 public:
  // The random search looks from `reach` pixels away down to one, halving.
  Searcher(const Scale& scale, Field& field, const Preferences& preferences, int reach)
      : scale_(scale), field_(field), pricing_(scale, field, preferences), reach_(reach) {
    for (int radius = reach; radius >= 1; radius /= 2)
      spans_.emplace_back(static_cast<std::uint32_t>(2 * radius + 1));
  }

  // Improves the target at `place`, in the field's coordinates, from the neighbours that lie
  // `step` before it and from a random search.
  QUORLE_INLINE void improve(cv::Point place, cv::Point step, Dice& dice) {
    const cv::Point target = place + field_.box.tl();
    Place& kept = field_.sources(place);
    float& kept_cost = field_.costs(place);
    cv::Point best(kept[0], kept[1]);
    float best_cost = kept_cost;
    const Pricing::Guess guess = pricing_.guess_at(target);
    const auto consider = [&](cv::Point source) {
      if (source == best || !usable_at(scale_, source)) return;
      const float factor = pricing_.factor(target, source);
      const float guided = pricing_.guided(guess, source);
      const float budget = best_cost / factor - noise_floor - guided;
      if (budget <= 0) return;
      const float found = distance(scale_.picture, target, source, budget);
      if (found >= budget) return;
      // Read only for the few that come this far.
      const float strange = pricing_.strange(target, source);
      if (found + strange >= budget) return;
      best = source;
      best_cost = Pricing::cost(found + guided + strange, factor);
    };
    for (const cv::Point along : {cv::Point(step.x, 0), cv::Point(0, step.y)}) {
      const cv::Point neighbour = place - along;
      if (!inside(neighbour) || field_.targets(neighbour) == 0) continue;
      const Place source = field_.sources(neighbour);
      consider(point_of(source) + along);
    }
    for (int radius = reach_, i = 0; radius >= 1; radius /= 2, ++i)
      consider(dice.about(best, radius, spans_[i]));
    kept = place_of(best);
    kept_cost = best_cost;
  }

 private:
  bool inside(cv::Point place) const {
    return place.x >= 0 && place.y >= 0 && place.x < field_.box.width &&
           place.y < field_.box.height;
  }

  const Scale& scale_;
  Field& field_;
  Pricing pricing_;
  int reach_;
  std::vector<Remainder> spans_;  // by radius, from `reach_` down
};

QUORLE_VECTORISED void search_band(const Scale& scale, Field& field, const Preferences& preferences,
                                   int band, int reach, bool backwards, std::uint32_t seed) {
  Searcher searcher(scale, field, preferences, reach);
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
      searcher.improve({x, y}, step, dice);
    }
  }
}

// How far each pixel of `hole` lies from the nearest one outside it; the edge of the picture is
// not outside it. A view into a map a pixel wider on every side, which saves a copy as large.
cv::Mat1f depths_in(const cv::Mat1b& hole) {
  cv::Mat1f depths;
  {
    cv::Mat framed;
    cv::copyMakeBorder(hole, framed, 1, 1, 1, 1, cv::BORDER_CONSTANT | cv::BORDER_ISOLATED,
                       cv::Scalar(255));
    cv::distanceTransform(framed, depths, cv::DIST_L2, cv::DIST_MASK_3);
  }
  return depths(cv::Rect({1, 1}, hole.size()));
}

// Three weighted sums of colours, and the total weight.
struct Ballot {
  float sum[3] = {0, 0, 0};
  float total = 0;
};

// Weighted sums of the three colours of pixels, or of the steps between pairs of them, and of the
// weights, kept in one register: each lane adds up exactly as its own sum would, in the same
// order, so the four come out as four sums of floats one at a time would.
class Tally {
 public:
  QUORLE_INLINE void add(float weight, const cv::Vec4b& colour) { add(weight, numbers(colour)); }
  QUORLE_INLINE void add_step(float weight, const cv::Vec4b& from, const cv::Vec4b& to) {
#if defined(__SSE2__)
    add(weight, _mm_sub_epi32(numbers(to), numbers(from)));
#else
    add(weight, numbers(to) - numbers(from));
#endif
  }

  // The three sums, and the total weight.
  Ballot ballot() const {
    float lanes[4];
#if defined(__SSE2__)
    _mm_storeu_ps(lanes, sums_);
#else
    std::copy_n(sums_.val, 4, lanes);
#endif
    return {{lanes[0], lanes[1], lanes[2]}, lanes[3]};
  }

 private:
#if defined(__SSE2__)
  // The three colours as whole numbers, and 0.
  QUORLE_INLINE static __m128i numbers(const cv::Vec4b& colour) {
    // Read whole, which is faster than three bytes apart, and the fourth let go.
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, colour.val, 4);
    const __m128i zero = _mm_setzero_si128();
    const __m128i three = _mm_cvtsi32_si128(static_cast<int>(bytes & 0xffffffU));
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(three, zero), zero);
  }
  // 1 takes the place of the fourth number, 0, so that the weight itself is added there.
  QUORLE_INLINE void add(float weight, __m128i values) {
    const __m128 with_one = _mm_or_ps(_mm_cvtepi32_ps(values), _mm_setr_ps(0, 0, 0, 1));
    sums_ = _mm_add_ps(sums_, _mm_mul_ps(_mm_set1_ps(weight), with_one));
  }
  __m128 sums_ = _mm_setzero_ps();
#else
  static cv::Vec4i numbers(const cv::Vec4b& colour) { return {colour[0], colour[1], colour[2], 0}; }
  void add(float weight, const cv::Vec4i& values) {
    for (int lane = 0; lane < 3; ++lane) sums_[lane] += weight * static_cast<float>(values[lane]);
    sums_[3] += weight;
  }
  cv::Vec4f sums_;
#endif
};

// The first offset from -half a patch on, along one axis, that takes the pixel at `at`, at least
// 0, in the scale to a multiple of `step`, less the offset; so does every `step`-th one after it.
int first_offset(int at, int step) { return -patch_half + (at + patch_half) % step; }

// The weighted sum of the colours that the targets on every `step`-th row and column of the
// scale give the pixel at `place`, in the field's coordinates; `weights` is framed by half a
// patch.
QUORLE_INLINE Ballot ballot(const Scale& scale, const Field& field, const cv::Mat1f& weights,
                            cv::Point place, int step) {
  Tally tally;
  // Only the targets on the lattice vote, in the same order as if every one were asked.
  const int first_dx = first_offset(place.x + field.box.x, step);
  for (int dy = first_offset(place.y + field.box.y, step); dy <= patch_half; dy += step) {
    const int row = place.y - dy;
    if (row < 0 || row >= field.box.height) continue;
    const float* weight = weights.ptr<float>(row + patch_half) + patch_half;
    const Place* sources = field.sources.ptr<Place>(row);
    for (int dx = first_dx; dx <= patch_half; dx += step) {
      const int column = place.x - dx;
      if (weight[column] == 0) continue;
      const Place source = sources[column];
      tally.add(weight[column], scale.picture(source[1] + dy, source[0] + dx));
    }
  }
  return tally.ballot();
}

// The vote for the pixels of row y of the field where `where` is set, into `out`; the two begin
// at `origin` in the scale. Sources lie outside the hole, so `out` may be the picture itself when
// only the hole is voted.
void vote_row(const Scale& scale, const Field& field, const cv::Mat1f& weights,
              const cv::Mat1b& where, cv::Mat4b& out, cv::Point origin, int y, int step) {
  const cv::Point first = field.box.tl() - origin;
  const uchar* wanted = where.ptr(y + first.y) + first.x;
  cv::Vec4b* pixels = out.ptr<cv::Vec4b>(y + first.y) + first.x;
  for (int x = 0; x < field.box.width; ++x) {
    if (wanted[x] == 0) continue;
    Ballot votes = ballot(scale, field, weights, {x, y}, step);
    // By the picture's edge, targets may lie off the lattice.
    if (votes.total <= 0 && step > 1) votes = ballot(scale, field, weights, {x, y}, 1);
    if (votes.total <= 0) continue;
    for (int channel = 0; channel < 3; ++channel)
      pixels[x][channel] = cv::saturate_cast<uchar>(votes.sum[channel] / votes.total);
  }
}

// A coarsest scale with more targets than this is a hole over most of a large photo, too little
// of which is left to halve it: there each target tries a third as many sources as it lays down,
// and the rounds of search that follow find what it missed.
constexpr int most_carefully_peeled = 2'000'000;

// A target beside the rim, few of whose picks about it may be copied (fewer than one in
// `sparse_share`: a pick off the crop, in the hole or on a patch over its rim misses), also tries
// the usable source nearest it, within `nearest_reach` pixels. Where the known ground is cut into
// pieces about a patch wide, as by a fine mesh over the photo, usable sources are lone pixels that
// random picks seldom hit; and by a small hole, the nearest carries on what lies beside it. Only
// the first rings try it, `deepest_scanned` deep: further in, the picks about a target reach
// usable sources often enough.
constexpr int sparse_share = 4;
constexpr int nearest_reach = 6;
constexpr int deepest_scanned = static_cast<int>(2 * depth_steps);

// Lays down the hole of the coarsest scale a ring at a time.
class Peeler {
 public:
  Peeler(Scale& scale, Field& field, const std::vector<cv::Point>& spares,
         const Preferences& preferences)
      : scale_(scale),
        field_(field),
        spares_(spares),
        reach_(preferences.reach),
        picks_(cv::countNonZero(field.targets) > most_carefully_peeled ? 8 : 24),
        pricing_(scale, field, without_reuse(preferences)),
        known_(scale.hole == 0) {}

  // Gives each target of `ring`, in the field's coordinates, the source that best matches what
  // is known about it, all at once, and then copies the sources' centres into the hole.
  void lay(const std::vector<Place>& ring) {
    std::vector<Place> chosen(ring.size());
    for_each_index(static_cast<int>(ring.size()), [&](int index) {
      chosen[index] = place_of(best_for(point_of(ring[index]) + field_.box.tl()));
    });
    for (std::size_t index = 0; index < ring.size(); ++index) {
      const cv::Point within = point_of(ring[index]);
      const cv::Point target = within + field_.box.tl();
      field_.sources(within) = chosen[index];
      if (known_(target) != 0) continue;
      scale_.picture(target) = scale_.picture(point_of(chosen[index]));
      known_(target) = 255;
    }
  }

 private:
  static Preferences without_reuse(Preferences preferences) {
    preferences.reuse = 0;
    return preferences;
  }

  // Among sources about the target, spares from anywhere, and sources about the best of those.
  cv::Point best_for(cv::Point target) const {
    const int near_picks = picks_;
    const int far_picks = picks_;
    const int refinements = picks_ / 8;
    Dice dice(0x5eedU, target);
    cv::Point best = spares_.front();
    float best_cost = std::numeric_limits<float>::max();
    const Pricing::Guess guess = pricing_.guess_at(target);
    const auto consider = [&](cv::Point source) {
      if (!usable_at(scale_, source)) return false;
      const float factor = pricing_.factor(target, source);
      const float guided = pricing_.guided(guess, source);
      const float known =
          known_distance(scale_.picture, known_, target, source, best_cost / factor - guided) + 1 +
          guided;
      if (known * factor >= best_cost) return true;
      // Read only for the few that come this far.
      const float cost = (known + pricing_.strange(target, source)) * factor;
      if (cost < best_cost) {
        best = source;
        best_cost = cost;
      }
      return true;
    };
    int usable_picks = 0;
    for (int i = 0; i < near_picks; ++i)
      usable_picks += consider(dice.about(target, reach_)) ? 1 : 0;
    if (usable_picks < near_picks / sparse_share &&
        field_.depths(target - field_.box.tl()) < deepest_scanned) {
      if (const std::optional<cv::Point> nearest = nearest_usable(target)) consider(*nearest);
    }
    for (int i = 0; i < far_picks; ++i) consider(spares_[dice.below(spares_.size())]);
    for (int round = 0; round < refinements; ++round) {
      for (int radius = 8; radius >= 1; radius /= 2) consider(dice.about(best, radius));
    }
    return best;
  }

  // The usable source nearest `target` by rings of squares, up to `nearest_reach` pixels away.
  std::optional<cv::Point> nearest_usable(cv::Point target) const {
    for (int ring = 1; ring <= nearest_reach; ++ring) {
      for (int dy = -ring; dy <= ring; ++dy) {
        const int step = dy == -ring || dy == ring ? 1 : 2 * ring;
        for (int dx = -ring; dx <= ring; dx += step) {
          if (usable_at(scale_, target + cv::Point(dx, dy))) return target + cv::Point(dx, dy);
        }
      }
    }
    return std::nullopt;
  }

  Scale& scale_;
  Field& field_;
  const std::vector<cv::Point>& spares_;
  int reach_;
  int picks_;  // of sources about the target, and of spares
  Pricing pricing_;
  cv::Mat1b known_;
};

struct Inherited {
  cv::Point source;
  float cost;
};

// The source of the fine `target`'s parent on the coarse scale, at twice the place, or failing
// that one of its neighbours' moved alike; none if no such source is usable.
std::optional<Inherited> inherited_source(const Field& coarse, const Scale& fine,
                                          cv::Point target) {
  const cv::Rect area({}, coarse.box.size());
  const cv::Point parent(target.x / 2, target.y / 2);
  for (int ring = 0; ring <= 2; ++ring) {
    for (int dy = -ring; dy <= ring; ++dy) {
      for (int dx = -ring; dx <= ring; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        const cv::Point near = parent + cv::Point(dx, dy) - coarse.box.tl();
        if (!area.contains(near) || coarse.targets(near) == 0) continue;
        const Place from = coarse.sources(near);
        const cv::Point source = 2 * point_of(from) + target - 2 * (near + coarse.box.tl());
        if (usable_at(fine, source)) return Inherited{source, coarse.costs(near)};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

void take_means(Scale& scale) {
  if (scale.guide.empty()) return;
  // A strip of the guide is blurred with the rows about it, so the strips make one blur of the
  // whole.
  scale.means = map_strips(scale.guide, CV_8UC3, [](const cv::Mat& strip, cv::Mat& out) {
    cv::blur(strip, out, {patch_side, patch_side}, {-1, -1}, cv::BORDER_REPLICATE);
  });
  scale.guide.release();
}

namespace {

// The targets of `scale` and their depths, with no sources yet: the maps of sources and costs
// are made once the distances that find the depths have been let go.
Field bare_targets_of(const Scale& scale) {
  const cv::Size size = scale.picture.size();
  Field field;
  const cv::Rect hole_box = cv::boundingRect(scale.hole);
  field.box = hole_box.empty() ? hole_box : widened(hole_box, patch_half, size);
  // Beyond the box's edge the hole would be as empty as at it.
  const cv::Mat1b touched = dilated(scale.hole(field.box), Element::square, patch_half);
  field.targets = cv::Mat1b::zeros(field.box.size());
  // A target's patch lies wholly in the picture; the hole's pixels on the border are covered by
  // the patches half a patch inwards.
  const cv::Rect inner =
      (cv::Rect(patch_half, patch_half, size.width - 2 * patch_half, size.height - 2 * patch_half) &
       field.box) -
      field.box.tl();
  if (!inner.empty()) touched(inner).copyTo(field.targets(inner));
  cv::Mat1f depths = depths_in(scale.hole(field.box));
  cv::min(depths, deepest, depths);
  depths.convertTo(field.depths, CV_8U, depth_steps);
  return field;
}

void give_maps(Field& field) {
  field.sources = cv::Mat2s(field.box.size(), Place(-1, -1));
  field.costs = cv::Mat1f(field.box.size(), std::numeric_limits<float>::max());
}

// The n-th ring holds the targets in the hole deeper than n - 1 pixels and at most n deep; the
// first, those about it, in the known part. Counted first, so that the rings of a hole that
// covers most of a large photo hold no more than its targets.
std::vector<std::vector<Place>> rings_of(const Scale& scale, const Field& field) {
  const cv::Mat1f depths = depths_in(scale.hole(field.box));
  const auto ring_of = [&](int x, int y) {
    const float depth = depths(y, x);
    return depth > 0 ? static_cast<std::size_t>(std::ceil(depth)) : 0;
  };
  std::vector<std::size_t> sizes(1);
  for (int y = 0; y < field.box.height; ++y) {
    for (int x = 0; x < field.box.width; ++x) {
      if (field.targets(y, x) == 0) continue;
      const std::size_t ring = ring_of(x, y);
      if (ring >= sizes.size()) sizes.resize(ring + 1);
      ++sizes[ring];
    }
  }
  std::vector<std::vector<Place>> rings(sizes.size());
  for (std::size_t ring = 0; ring < sizes.size(); ++ring) rings[ring].reserve(sizes[ring]);
  for (int y = 0; y < field.box.height; ++y) {
    for (int x = 0; x < field.box.width; ++x) {
      if (field.targets(y, x) != 0) rings[ring_of(x, y)].push_back(place_of({x, y}));
    }
  }
  return rings;
}

}  // namespace

Field targets_of(const Scale& scale) {
  Field field = bare_targets_of(scale);
  give_maps(field);
  return field;
}

Field peeled(Scale& scale, const std::vector<cv::Point>& spares, const Preferences& preferences) {
  Field field = bare_targets_of(scale);
  const std::vector<std::vector<Place>> rings = rings_of(scale, field);
  give_maps(field);
  Peeler peeler(scale, field, spares, preferences);
  for (std::size_t ring = 1; ring < rings.size(); ++ring) peeler.lay(rings[ring]);
  peeler.lay(rings.front());
  return field;
}

Field enlarged(const Field& coarse, const Scale& fine, const std::vector<cv::Point>& spares,
               int spare_factor) {
  Field field = targets_of(fine);
  for_each_row(field.box.height, [&](int y) {
    for (int x = 0; x < field.box.width; ++x) {
      if (field.targets(y, x) == 0) continue;
      const cv::Point target = cv::Point(x, y) + field.box.tl();
      if (const auto inherited = inherited_source(coarse, fine, target)) {
        field.sources(y, x) = place_of(inherited->source);
        field.costs(y, x) = inherited->cost;
        continue;
      }
      Dice dice(0, target);
      field.sources(y, x) = place_of(spares[dice.below(spares.size())] * spare_factor);
    }
  });
  return field;
}

namespace {

// Whole counts kept in the bits of a float picture, which ends up holding the uses: a scale over
// most of a large photo has no room for a second picture of them.
int count_at(const float& cell) { return std::bit_cast<int>(cell); }
void set_count(float& cell, int count) { cell = std::bit_cast<float>(count); }

// Each count of the row becomes the sum of those within half a patch along it.
void sum_along_row(float* row, int columns, std::vector<int>& counts) {
  for (int x = 0; x < columns; ++x) counts[x] = count_at(row[x]);
  int sum = 0;
  for (int x = 0; x < std::min(patch_half, columns); ++x) sum += counts[x];
  for (int x = 0; x < columns; ++x) {
    if (x + patch_half < columns) sum += counts[x + patch_half];
    set_count(row[x], sum);
    if (x - patch_half >= 0) sum -= counts[x - patch_half];
  }
}

// Each sum of the columns `across` becomes the use: the sums within half a patch down it, shared
// over a patch, as a box filter takes the mean, in doubles. Row by row from the top, each row's
// sums are kept in a ring before the row is overwritten, for the rows below that still need them.
void sum_down_columns(cv::Mat1f& cells, cv::Range across) {
  constexpr double share = 1.0 / (patch_side * patch_side);
  constexpr int ring_rows = patch_side + 1;
  const int width = across.size();
  std::vector<int> ring(static_cast<std::size_t>(ring_rows * width));
  std::vector<int> sums(static_cast<std::size_t>(width), 0);
  const auto keep = [&](int y) {
    const float* row = cells[y] + across.start;
    int* kept = &ring[static_cast<std::size_t>((y % ring_rows) * width)];
    for (int x = 0; x < width; ++x) {
      kept[x] = count_at(row[x]);
      sums[x] += kept[x];
    }
  };
  for (int y = 0; y < std::min(patch_half, cells.rows); ++y) keep(y);
  for (int y = 0; y < cells.rows; ++y) {
    if (y + patch_half < cells.rows) keep(y + patch_half);
    if (y - patch_half - 1 >= 0) {
      const int* gone = &ring[static_cast<std::size_t>(((y - patch_half - 1) % ring_rows) * width)];
      for (int x = 0; x < width; ++x) sums[x] -= gone[x];
    }
    float* row = cells[y] + across.start;
    for (int x = 0; x < width; ++x)
      row[x] = static_cast<float>(static_cast<double>(sums[x]) * share);
  }
}

// How many targets copy each source's patch, as the mean over the patch about the source of how
// many copy a centre there: a box filter, with nothing beyond the edge. The sums are of whole
// numbers, so done in integers they are exact, and so the same as any other order of adding. In
// rows and then in bands of columns, on all cores.
cv::Mat1f uses_of(const Field& field, cv::Size size) {
  cv::Mat1f uses = cv::Mat1f::zeros(size);  // whose bits are those of the count 0
  // Counted in one thread: the sum does not depend on the order, but the additions would race.
  for (int y = 0; y < field.box.height; ++y) {
    for (int x = 0; x < field.box.width; ++x) {
      if (field.targets(y, x) == 0) continue;
      const Place source = field.sources(y, x);
      float& cell = uses(source[1], source[0]);
      set_count(cell, count_at(cell) + 1);
    }
  }
  for_each_strip(size.height, [&](cv::Range rows) {
    std::vector<int> counts(static_cast<std::size_t>(size.width));
    for (int y = rows.start; y < rows.end; ++y) sum_along_row(uses[y], size.width, counts);
  });
  constexpr int band_columns = 256;
  for_each_index((size.width + band_columns - 1) / band_columns, [&](int band) {
    const int first = band * band_columns;
    sum_down_columns(uses, {first, std::min(first + band_columns, size.width)});
  });
  return uses;
}

}  // namespace

void price(const Scale& scale, Field& field, const Preferences& preferences) {
  // Made here rather than with the targets: the ring-by-ring fill and the vote, which count no
  // uses, need not hold it. A coherent copy uses each source once: about one target per pixel of
  // the sources it covers.
  field.uses = uses_of(field, scale.picture.size());
  const Pricing pricing(scale, field, preferences);
  for_each_row(field.box.height, [&](int y) {
    for (int x = 0; x < field.box.width; ++x) {
      if (field.targets(y, x) == 0) continue;
      const cv::Point target = cv::Point(x, y) + field.box.tl();
      const Place from = field.sources(y, x);
      const cv::Point source = point_of(from);
      field.costs(y, x) = Pricing::cost(distance(scale.picture, target, source) +
                                            pricing.guided(pricing.guess_at(target), source) +
                                            pricing.strange(target, source),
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

Ballots ballots_of(const Field& field, Voting voting) {
  const double share = voting.share;
  const int targets = cv::countNonZero(field.targets);
  if (targets == 0) return {.step = voting.step};
  // Weights fall off with the distance as in a Gaussian as wide as the `share` of the matches
  // that come nearest are far.
  const float sigma_squared = [&] {
    std::vector<float> spread;
    spread.reserve(targets);
    for (int y = 0; y < field.box.height; ++y) {
      for (int x = 0; x < field.box.width; ++x) {
        if (field.targets(y, x) != 0) spread.push_back(field.costs(y, x) / samples_per_patch);
      }
    }
    const auto upper =
        spread.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(spread.size()) * share);
    std::nth_element(spread.begin(), upper, spread.end());
    return std::max(1.0F, *upper);
  }();
  const float per_step = std::log(rim_preference) / depth_steps;
  // Framed by half a patch of zeros, which no target needs to be told from.
  cv::Mat1f weights =
      cv::Mat1f::zeros(field.box.height + 2 * patch_half, field.box.width + 2 * patch_half);
  for_each_row(field.box.height, [&](int y) {
    float* row = weights.ptr<float>(y + patch_half) + patch_half;
    for (int x = 0; x < field.box.width; ++x) {
      if (field.targets(y, x) == 0) continue;
      const float unlike = field.costs(y, x) / samples_per_patch / (2 * sigma_squared);
      // Never 0, so that every pixel of the hole has a vote.
      row[x] = std::max(std::exp(-std::min(unlike, 60.0F) - per_step * field.depths(y, x)), 1e-30F);
    }
  });
  return {weights, voting.step};
}

void vote(Scale& scale, const Field& field, const Ballots& ballots) {
  if (ballots.weights.empty()) return;
  for_each_row(field.box.height, [&](int y) {
    vote_row(scale, field, ballots.weights, scale.hole, scale.picture, {}, y, ballots.step);
  });
}

namespace {

// The weighted mean of what the sources of the targets on every `step`-th row and column that
// cover both `place` and the pixel `along` from it show between those two; false where none does.
bool gradient_at(const Scale& scale, const Field& field, const cv::Mat1f& weights, cv::Point place,
                 cv::Point along, int step, cv::Vec3f& gradient) {
  Tally tally;
  const int first_dx = first_offset(place.x + field.box.x, step);
  for (int dy = first_offset(place.y + field.box.y, step); dy <= patch_half - along.y; dy += step) {
    const int row = place.y - dy;
    if (row < 0 || row >= field.box.height) continue;
    const float* weight = weights.ptr<float>(row + patch_half) + patch_half;
    const Place* sources = field.sources.ptr<Place>(row);
    for (int dx = first_dx; dx <= patch_half - along.x; dx += step) {
      const int column = place.x - dx;
      if (weight[column] == 0) continue;
      const Place source = sources[column];
      const cv::Vec4b& from = scale.picture(source[1] + dy, source[0] + dx);
      const cv::Vec4b& to = scale.picture(source[1] + dy + along.y, source[0] + dx + along.x);
      tally.add_step(weight[column], from, to);
    }
  }
  const Ballot votes = tally.ballot();
  if (votes.total <= 0) return false;
  gradient = cv::Vec3f(votes.sum[0], votes.sum[1], votes.sum[2]) / votes.total;
  return true;
}

}  // namespace

Gradients voted_gradients(const Scale& scale, const Field& field, const Ballots& ballots) {
  const int step = ballots.step;
  const cv::Size size = field.box.size();
  Gradients gradients{cv::Mat3f::zeros(size), cv::Mat3f::zeros(size)};
  const cv::Mat1f& weights = ballots.weights;
  if (weights.empty()) return gradients;
  const cv::Mat1b hole = scale.hole(field.box);
  const cv::Mat4b picture = scale.picture(field.box);
  for_each_row(size.height, [&](int y) {
    for (int x = 0; x < size.width; ++x) {
      for (const bool across : {true, false}) {
        const cv::Point along = across ? cv::Point(1, 0) : cv::Point(0, 1);
        const cv::Point next = cv::Point(x, y) + along;
        if (next.x >= size.width || next.y >= size.height) continue;
        if (hole(y, x) == 0 && hole(next) == 0) continue;
        cv::Vec3f& gradient = (across ? gradients.across : gradients.down)(y, x);
        if (gradient_at(scale, field, weights, {x, y}, along, step, gradient)) continue;
        if (step > 1 && gradient_at(scale, field, weights, {x, y}, along, 1, gradient)) continue;
        // No patch covers both: the pair stays as the colours have it.
        for (int channel = 0; channel < 3; ++channel)
          gradient[channel] = static_cast<float>(picture(next)[channel] - picture(y, x)[channel]);
      }
    }
  });
  return gradients;
}

cv::Mat4b voted(const Scale& scale, const Field& field, const cv::Mat1b& where,
                const Ballots& ballots) {
  cv::Mat4b out = scale.picture(field.box).clone();
  if (ballots.weights.empty()) return out;
  for_each_row(field.box.height, [&](int y) {
    vote_row(scale, field, ballots.weights, where, out, field.box.tl(), y, ballots.step);
  });
  return out;
}

}  // namespace quorle::host::completion
