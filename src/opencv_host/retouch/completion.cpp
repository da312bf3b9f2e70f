#include "opencv_host/retouch/completion.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "opencv_host/basic/morphology.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/core/rects.h"
#include "opencv_host/retouch/cells.h"
#include "opencv_host/retouch/grain.h"
#include "opencv_host/retouch/palette.h"
#include "opencv_host/retouch/patch_field.h"
#include "opencv_host/retouch/seams.h"
#include "opencv_host/retouch/smooth_fill.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {
using completion::between;
using completion::Field;
using completion::patch_side;
using completion::Preferences;
using completion::Scale;

// The scales go down until the hole is no wider than this, in pixels: about a patch, which the
// rim's patches fill well, from where the finer scales take the structure they found.
constexpr double coarsest_width = 8;
// Nor is a scale halved once it is narrower than this, in pixels: the coarser one would hold
// too few patches to copy.
constexpr int narrowest_scale = 9 * patch_side;
// Nor is it halved once the coarser scale would keep fewer sources than this for each of its
// pixels in the hole: there the few sources left would be copied whole, objects and all.
constexpr double fewest_sources_to_halve = 0.25;
// Just outside the hole, a pixel that the filling misses by more than this, in levels, is left
// out when the filling's colours are evened out to the rim's.
constexpr float most_rim_mismatch = 30;
// Where two copies meet in the hole with a step that neither shows, the filling is laid anew from
// the gradients that its patches voted for, on holes whose field is no larger than this: it takes
// about 40 bytes a pixel more, which a 4000 x 3000 photo would not have room for.
constexpr int most_mended_pixels = 2'000'000;
// The vote of many copies averages away the fine grain of noisy ground: the filling gets it back
// up to this share of its sources' own. More shows as noise where the copies miss the truth. Holes
// no wider than `narrowest_regrained`, in pixels, keep theirs, which the rim about them gives.
constexpr double kept_grain = 0.7;
constexpr double narrowest_regrained = 6;
// The photo is searched this far around the hole at first, in widths of the hole, and at least
// `least_margin` pixels; the search widens while there are fewer usable sources than this many
// for each pixel of the hole. A source that far from its target costs twice as much.
constexpr double first_margin = 1;
constexpr int least_margin = 48;
constexpr double sources_per_hole_pixel = 2;
// At most this many spare sources, spread over the coarsest scale, stand in where a target finds
// none about it.
constexpr std::size_t most_spares = 4096;
// Near the rim, the smooth fill's local colours are a sure guess of the truth's: a source whose
// mean colour strays from them there costs as much as a patch that strays by `guide_weight` times
// as much at every pixel. Deeper in, where the smooth fill is a mere blur of the rim, the guide
// fades as in a Gaussian `guide_depth` pixels of the finest scale wide. So an edge that crosses a
// stroke carries on, and the filling does not grow the rim's features into the hole.
constexpr double guide_weight = 2;
constexpr double guide_depth = 8;
// Each pixel of a source's patch whose colour lies more than `strange_tolerance` levels from every
// one of the rim near the target costs as if it strayed by `strange_weight` times the rest: a
// large filling is made of what surrounds it there, not of a piece of something further off, nor
// of a thin edge of one. "Near" is within a square of the hole, a quarter of the search's margin
// wide (`squares_across`) and at least `least_square` pixels, of the rim's nearest pixel. The
// coarser scales, which decide what goes where, keep to it; the finest only sharpens their choice.
constexpr float strange_tolerance = 24;
constexpr float strange_weight = 1;
constexpr int squares_across = 4;
constexpr int least_square = 32;
// A hole no wider than this is filled from just beside it anyway.
constexpr double narrowest_kept_to_rim = 16;
// Parts of the hole that come within twice this of each other are completed as one.
constexpr int group_reach = least_margin;

// How often the field is searched and the hole voted at each scale. The coarsest decides what
// goes where and is small; the finer ones start from a close match and bring back the detail,
// looking only this far about their sources.
struct Rounds {
  int rounds;  // of searching and voting
  int passes;  // of the search in each round
};
constexpr int coarsest_rounds = 8;
constexpr int fine_reach = 8;

// When the hole cannot be halved down to a patch or so, the coarsest scale is large: its rounds
// are cut so that they search about this many targets in all.
constexpr double most_coarsest_work = 8 * 200'000.0;

Rounds rounds_at(int level, int levels, int targets) {
  if (level == levels - 1) {
    const int affordable = static_cast<int>(most_coarsest_work / std::max(targets, 1));
    return {std::clamp(affordable, 2, coarsest_rounds), 2};
  }
  if (level == 0) return {1, 1};
  return {std::min(1 + level, 3), 2};
}

// On the finest scale, which costs most, every other target votes. There, in a hole wider than
// `narrowest_sharp_vote`, the closest matches count for more: where a pattern repeats they are
// nearly exact, and a vote of copies that miss by a stripe or a brick would blur it. Across a
// thinner hole many matches come about as near, and together they make a surer colour.
constexpr double narrowest_sharp_vote = 6;

completion::Voting voting_at(int level, double width) {
  if (level > 0) return {};
  return {.step = 2, .share = width > narrowest_sharp_vote ? 0.5 : 0.75};
}

cv::Mat1b usable_in(const cv::Mat1b& open) {
  cv::Mat1b usable;
  // Isolated: a patch must lie wholly in this picture, whatever surrounds it.
  cv::erode(open, usable, cv::Mat(patch_side, patch_side, CV_8U, cv::Scalar(1)), {-1, -1}, 1,
            cv::BORDER_CONSTANT | cv::BORDER_ISOLATED, cv::Scalar(0));
  return usable;
}

// Four bytes a pixel, the last 0, which patches compare faster. Nothing of what is removed may
// show through: the hole is black.
cv::Mat4b padded(const cv::Mat3b& colour, const cv::Mat1b& hole) {
  cv::Mat4b result(colour.size());
  for_each_row(colour.rows, [&](int y) {
    const cv::Vec3b* in = colour[y];
    const uchar* missing = hole[y];
    cv::Vec4b* out = result[y];
    for (int x = 0; x < colour.cols; ++x)
      out[x] = missing[x] != 0 ? cv::Vec4b() : cv::Vec4b(in[x][0], in[x][1], in[x][2], 0);
  });
  return result;
}

Scale scale_of(const cv::Mat3b& photo, const cv::Mat1b& hole, const cv::Mat1b& open,
               const cv::Mat3b& guide) {
  Scale scale{.picture = padded(photo, hole), .hole = hole.clone(), .open = open.clone()};
  scale.guide = guide;
  scale.usable = usable_in(scale.open);
  return scale;
}

// Half the size, each pixel the mean of its four.
cv::Mat3b halved(const cv::Mat3b& fine) {
  cv::Mat3b coarse((fine.rows + 1) / 2, (fine.cols + 1) / 2);
  for_each_row(coarse.rows, [&](int y) {
    const cv::Vec3b* upper = fine.ptr<cv::Vec3b>(2 * y);
    const cv::Vec3b* lower = fine.ptr<cv::Vec3b>(std::min(2 * y + 1, fine.rows - 1));
    cv::Vec3b* out = coarse.ptr<cv::Vec3b>(y);
    for (int x = 0; x < coarse.cols; ++x) {
      const int right = std::min(2 * x + 1, fine.cols - 1);
      const cv::Vec3i sum = cv::Vec3i(upper[2 * x]) + cv::Vec3i(upper[right]) +
                            cv::Vec3i(lower[2 * x]) + cv::Vec3i(lower[right]);
      out[x] = sum / 4;
    }
  });
  return coarse;
}

// Half the size. A pixel is in the hole if any of its four is, open if all of them are, and its
// colour is the mean of those known. So a source that is usable here is usable, at twice the
// place, at the finer scale.
Scale halved(const Scale& fine) {
  const cv::Size size((fine.picture.cols + 1) / 2, (fine.picture.rows + 1) / 2);
  Scale coarse{.picture = cv::Mat4b(size), .hole = cv::Mat1b(size), .open = cv::Mat1b(size)};
  for_each_row(size.height, [&](int y) {
    for (int x = 0; x < size.width; ++x) {
      cv::Vec4i sum;
      int known = 0;
      int open = 0;
      for (const int row : {2 * y, std::min(2 * y + 1, fine.picture.rows - 1)}) {
        for (const int column : {2 * x, std::min(2 * x + 1, fine.picture.cols - 1)}) {
          open += fine.open(row, column) != 0 ? 1 : 0;
          if (fine.hole(row, column) != 0) continue;
          sum += fine.picture(row, column);
          ++known;
        }
      }
      coarse.picture(y, x) = sum / std::max(known, 1);
      coarse.hole(y, x) = known < 4 ? 255 : 0;
      coarse.open(y, x) = open == 4 ? 255 : 0;
    }
  });
  coarse.usable = usable_in(coarse.open);
  if (!fine.guide.empty()) coarse.guide = halved(fine.guide);
  return coarse;
}

// Usable sources spread evenly over the scale.
std::vector<cv::Point> spares_of(const Scale& scale) {
  std::vector<cv::Point> all;
  cv::findNonZero(scale.usable, all);
  if (all.size() <= most_spares) return all;
  std::vector<cv::Point> spread(most_spares);
  for (std::size_t i = 0; i < most_spares; ++i) spread[i] = all[i * all.size() / most_spares];
  return spread;
}

// Twice the largest distance from a pixel of the hole to the nearest pixel outside it.
double width_of(const cv::Mat1b& hole) {
  cv::Mat framed;
  cv::copyMakeBorder(hole, framed, 1, 1, 1, 1, cv::BORDER_CONSTANT | cv::BORDER_ISOLATED,
                     cv::Scalar(0));
  cv::Mat distances;
  cv::distanceTransform(framed, distances, cv::DIST_L2, cv::DIST_MASK_3);
  double most = 0;
  cv::minMaxLoc(distances, nullptr, &most);
  return 2 * most;
}

// The field of the finest scale, and the ballots of its last vote, which the steps after it cast
// again.
struct Completed {
  Field field;
  completion::Ballots ballots;
};

// Completes the scales from the coarsest, the last, to the finest, the first, for a hole `width`
// wide. `nearness` is in pixels of the finest. With `to_rim`, the filling keeps to the colours
// about the hole.
Completed complete(std::vector<Scale>& scales, double nearness, double width, bool to_rim) {
  const int levels = static_cast<int>(scales.size());
  const std::vector<cv::Point> spares = spares_of(scales.back());
  std::optional<completion::Palette> palette;
  if (to_rim) {
    const int side = std::max(least_square, static_cast<int>(nearness) / squares_across);
    palette.emplace(scales.front(), side, strange_tolerance, strange_weight);
  }
  Field field;
  completion::Ballots ballots;
  for (int level = levels - 1; level >= 0; --level) {
    Scale& scale = scales[level];
    const double scaled_nearness = nearness / std::pow(2, level);
    // Beyond four times the nearness a source costs 17 times as much: no use looking there.
    const int coarsest_reach = std::min(std::max(scale.picture.cols, scale.picture.rows),
                                        static_cast<int>(std::ceil(4 * scaled_nearness)));
    const bool coarsest = level == levels - 1;
    const Preferences preferences{
        .nearness = scaled_nearness,
        .reach = coarsest ? coarsest_reach : fine_reach,
        .guide = guide_weight,
        .guide_depth = guide_depth / std::pow(2, level),
        .palette = palette && (level > 0 || levels == 1) ? &*palette : nullptr,
        .shrink = 1 << level};
    field = coarsest ? completion::peeled(scale, spares, preferences)
                     : completion::enlarged(field, scale, spares, 1 << (levels - 1 - level));
    const Rounds rounds = rounds_at(level, levels, cv::countNonZero(field.targets));
    // Only the last vote's ballots are kept. A scale over most of a large photo has no room for
    // two sets of them, nor for them beside the uses.
    const auto cast_votes = [&] {
      ballots = {};
      ballots = completion::ballots_of(field, voting_at(level, width));
      completion::vote(scale, field, ballots);
    };
    cast_votes();
    for (int round = 0; round < rounds.rounds; ++round) {
      ballots = {};
      completion::price(scale, field, preferences);
      for (int pass = 0; pass < rounds.passes; ++pass) {
        const auto seed = static_cast<std::uint32_t>((level * 64 + round) * 4 + pass);
        completion::search(scale, field, preferences, preferences.reach, (round + pass) % 2 == 1,
                           seed);
      }
      // The vote needs no uses.
      field.uses.release();
      cast_votes();
    }
    // The coarser scales have done their part.
    if (level > 0) scales.pop_back();
  }
  // What is left to do, evening out the colours and mending the seams, reads only the finest
  // picture, its hole and the field's sources and costs.
  Scale& finest = scales.front();
  finest.means.release();
  finest.usable.release();
  finest.open.release();
  return {std::move(field), std::move(ballots)};
}

// What the pixels just outside the hole differ by from what the filling's patches vote for there,
// gathered into cells of `cell` by `cell` pixels, since they are smooth: three sums of differences
// and a count of the pixels where they count.
cv::Mat4f rim_differences(const Scale& scale, const Completed& completed, int cell) {
  const Field& field = completed.field;
  const cv::Rect box = field.box;
  const cv::Mat1b hole = scale.hole(box);
  const cv::Mat1b rim = dilated(hole, Element::square, 2) & ~hole;
  const cv::Mat4b predicted = completion::voted(scale, field, rim, completed.ballots);
  cv::Mat4f cells((box.height + cell - 1) / cell, (box.width + cell - 1) / cell, cv::Vec4f());
  for_each_row(cells.rows, [&](int row) {
    for (int y = row * cell; y < std::min(box.height, (row + 1) * cell); ++y) {
      for (int x = 0; x < box.width; ++x) {
        if (rim(y, x) == 0) continue;
        const cv::Vec4b& known = scale.picture(y + box.y, x + box.x);
        const cv::Vec4b& guess = predicted(y, x);
        cv::Vec4f difference(0, 0, 0, 1);
        for (int c = 0; c < 3; ++c)
          difference[c] = static_cast<float>(known[c]) - static_cast<float>(guess[c]);
        // Far off, the filling has put an edge elsewhere: no shift of colour would mend that.
        if (std::max({std::abs(difference[0]), std::abs(difference[1]), std::abs(difference[2])}) <=
            most_rim_mismatch)
          cells(row, x / cell) += difference;
      }
    }
  });
  return cells;
}

// Evens out what the filling differs by from the pixels just outside the hole: the differences
// there, smoothed along the rim, are spread over the hole, fading from the rim's own to their
// mean over a wider reach deep inside. The texture stays; only its light and colour follow the
// rim, so that no seam shows.
void match_rim(Scale& scale, Completed& completed, double width) {
  const cv::Rect box = completed.field.box;
  const cv::Mat1b hole = scale.hole(box);
  constexpr int cell = 2;
  cv::Mat4f cells = rim_differences(scale, completed, cell);
  // The ballots are done with unless the seams are to be mended from them; a hole over most of a
  // large photo, whose seams are not, has no room for them beside the sums.
  if (box.area() > most_mended_pixels) completed.ballots = {};
  constexpr double near_sigma = 3;
  // The wider reach counts for little where the rim is near. The sums are made one after the
  // other, so that a hole over most of a large photo holds no more of them at once than it must.
  constexpr float far_weight = 0.05F;
  cv::Mat4f far = gaussian(cells, std::max(near_sigma, width / 2) / cell);
  cv::Mat4f spread = gaussian(cells, near_sigma / cell);
  cells.release();
  cv::scaleAdd(far, far_weight, spread, spread);
  far.release();
  for_each_row(box.height, [&](int y) {
    for (int x = 0; x < box.width; ++x) {
      if (hole(y, x) == 0) continue;
      const cv::Vec4f sum = between(spread, x, y, cell);
      if (sum[3] <= 0) continue;
      cv::Vec4b& pixel = scale.picture(y + box.y, x + box.x);
      for (int c = 0; c < 3; ++c) pixel[c] = cv::saturate_cast<uchar>(pixel[c] + sum[c] / sum[3]);
    }
  });
}

// The rectangle of the photo about a part of the hole, of `box`, in which it is completed, and the
// margin about the box; none if no patch there may be copied. The search starts about the part
// and widens while the rectangle holds too few whole patches where the photo is `open`.
struct Crop {
  cv::Rect area;
  int margin;
};

std::optional<Crop> crop_for(const cv::Rect& box, double width, double hole_pixels,
                             const cv::Mat1b& open) {
  int margin = std::max(least_margin, static_cast<int>(std::ceil(first_margin * width)));
  for (;; margin *= 2) {
    const cv::Rect area = widened(box, margin, open.size());
    const double sources = cv::countNonZero(usable_in(open(area)));
    if (area.size() == open.size() || sources >= sources_per_hole_pixel * hole_pixels) {
      if (sources == 0) return std::nullopt;
      return Crop{area, margin};
    }
  }
}

// The scales on which a part of the hole `width` wide is completed, the finest first.
std::vector<Scale> scales_of(const cv::Mat3b& photo, const cv::Mat1b& part, const cv::Mat1b& open,
                             double width, const cv::Mat3b& guide) {
  std::vector<Scale> scales{scale_of(photo, part, open, guide)};
  for (double scaled = width; scaled > coarsest_width; scaled /= 2) {
    const Scale& last = scales.back();
    if (std::min(last.picture.cols, last.picture.rows) < narrowest_scale) break;
    Scale next = halved(last);
    const int sources = cv::countNonZero(next.usable);
    if (sources == 0 || sources < fewest_sources_to_halve * cv::countNonZero(next.hole)) break;
    scales.push_back(std::move(next));
  }
  for (Scale& scale : scales) completion::take_means(scale);
  return scales;
}

// What the parts of the hole are completed from.
struct Ground {
  const cv::Mat1b& hole;  // every pixel that is missing
  const cv::Mat1b& open;  // where patches may be copied from
  int radius;             // how far the smooth guesses look
  // Whether a smooth guess guides the patches near the rim, and the filling keeps to the colours
  // about the hole. Both come from all that lies about the hole, so they do not when the sources
  // are held to a part of the photo: beside a head, the collar below the chin is not to carry on
  // into the neck.
  bool guided;
};

// Completes the pixels of `part`, a mask of the picture's rectangle `box` that is `width` wide,
// within the crop.
void complete_part(cv::Mat3b& picture, const Ground& ground, const cv::Mat1b& part,
                   const cv::Rect& box, double width, const Crop& crop) {
  const cv::Mat1b& hole = ground.hole;
  const int radius = ground.radius;
  const cv::Rect area = crop.area;
  // The crop and its guide are let go once the scales hold what they need of them.
  std::vector<Scale> scales = [&] {
    cv::Mat1b mine = cv::Mat1b::zeros(area.size());
    part.copyTo(mine(box - area.tl()));
    // Other parts of the hole in the crop are no sources; meanwhile they hold a smooth guess,
    // which no patch takes for the photo.
    cv::Mat3b photo = picture(area);
    if (cv::countNonZero(hole(area) & ~mine) > 0)
      photo = smoothly_filled(photo, hole(area), radius);
    return scales_of(photo, mine, ground.open(area), width,
                     ground.guided ? smoothly_filled(photo, mine, radius) : cv::Mat3b());
  }();
  Completed completed =
      complete(scales, crop.margin, width, ground.guided && width > narrowest_kept_to_rim);
  Scale& finest = scales.front();
  match_rim(finest, completed, width);
  // What is left reads only the field's targets and sources, and the ballots.
  completed.field.costs.release();
  completed.field.depths.release();
  completed.field.uses.release();
  const cv::Rect near = completed.field.box;
  if (near.area() <= most_mended_pixels) {
    completion::Gradients gradients =
        completion::voted_gradients(finest, completed.field, completed.ballots);
    // The mending needs as much memory again as the gradients.
    completed.ballots = {};
    cv::Mat4b filling = finest.picture(near);
    completion::mend_seams(filling, finest.hole(near), std::move(gradients), most_rim_mismatch);
  }
  if (width > narrowest_regrained) completion::restore_grain(finest, completed.field, kept_grain);

  const cv::Mat4b filled = finest.picture(box - area.tl());
  for_each_row(box.height, [&](int y) {
    for (int x = 0; x < box.width; ++x) {
      if (part(y, x) == 0) continue;
      const cv::Vec4b& colour = filled(y, x);
      picture(y + box.y, x + box.x) = cv::Vec3b(colour[0], colour[1], colour[2]);
    }
  });
}

}  // namespace

namespace {

struct Part {
  cv::Rect box;
  cv::Mat1b mask;  // of the box's size
};

// The rectangle of `fill` about all of it that holds whatever comes within `reach` of it. It
// starts on an even row and column: the parts are labelled in the order of the first block of
// two by two pixels of each, and the blocks fall as they would on the whole picture.
cv::Rect around(const cv::Mat1b& fill, int reach) {
  const cv::Rect area = widened(cv::boundingRect(fill), reach + 1, fill.size());
  const cv::Point corner(area.x / 2 * 2, area.y / 2 * 2);
  return {corner, area.br()};
}

// The parts of `fill`, each with those that come this near it: they are completed together.
std::vector<Part> parts_of(const cv::Mat1b& whole_fill) {
  // Nothing far from the fill is labelled.
  const cv::Rect area = around(whole_fill, group_reach);
  const cv::Mat1b fill = whole_fill(area);
  const cv::Mat1b near = dilated(fill, Element::square, group_reach);
  cv::Mat labels;
  cv::Mat stats;
  cv::Mat centres;
  const int count = cv::connectedComponentsWithStats(near, labels, stats, centres, 8, CV_32S);
  std::vector<Part> parts;
  for (int label = 1; label < count; ++label) {
    const cv::Rect reach(
        stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
        stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
    const cv::Mat1b mine = fill(reach) & (labels(reach) == label);
    const cv::Rect box = cv::boundingRect(mine);
    parts.push_back({box + reach.tl() + area.tl(), mine(box).clone()});
  }
  return parts;
}

}  // namespace

cv::Mat1b complete_into(cv::Mat3b& picture, const cv::Mat1b& hole, const cv::Mat1b& fill,
                        const cv::Mat1b& allowed, int radius) {
  cv::Mat1b open = ~hole;
  if (!allowed.empty()) open &= allowed;
  const Ground ground{hole, open, radius, allowed.empty()};
  // Parts that must search the whole photo are completed together, on one set of scales.
  cv::Mat1b everywhere;
  int widest_margin = 0;
  for (const Part& part : parts_of(fill)) {
    const double width = width_of(part.mask);
    const std::optional<Crop> crop = crop_for(part.box, width, cv::countNonZero(part.mask), open);
    // A part finds no patch to copy only when the whole photo holds none: then no other part
    // does either, and none has been completed.
    if (!crop) return fill.clone();
    if (crop->area.size() == fill.size()) {
      if (everywhere.empty()) everywhere = cv::Mat1b::zeros(fill.size());
      everywhere(part.box).setTo(255, part.mask);
      widest_margin = std::max(widest_margin, crop->margin);
    } else {
      complete_part(picture, ground, part.mask, part.box, width, *crop);
    }
  }
  if (!everywhere.empty()) {
    const cv::Rect box = cv::boundingRect(everywhere);
    const cv::Mat1b all = everywhere(box);
    complete_part(picture, ground, all, box, width_of(all),
                  {cv::Rect({}, fill.size()), widest_margin});
  }
  return {};
}

}  // namespace quorle::host
