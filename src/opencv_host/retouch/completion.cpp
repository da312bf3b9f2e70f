#include "opencv_host/retouch/completion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/retouch/patch_field.h"
#include "opencv_host/retouch/smooth_fill.h"

namespace quorle::host {
namespace {

using completion::Field;
using completion::knob;
using completion::patch_side;
using completion::Preferences;
using completion::Scale;

// The scales go down until the hole is no wider than this, in pixels: a patch or so, where the
// smooth seed soon gives way to what the rim holds.
constexpr double coarsest_width = 8;
// At every scale but the coarsest, which is searched whole, the search looks this far about the
// source that the coarser scale found.
constexpr int fine_reach = 8;
// The photo is searched this far around the hole at first, in widths of the hole; the search
// widens while there are fewer sources than this many times the hole's pixels.
constexpr double first_margin = 1;
constexpr int least_margin = 48;
constexpr double sources_per_hole_pixel = 2;
// At most this many spare sources, spread over the coarsest scale, seed it and stand in where a
// finer target finds none.
constexpr std::size_t most_spares = 4096;

cv::Mat1b usable_in(const cv::Mat1b& open) {
  cv::Mat1b usable;
  // Isolated: a patch must lie wholly in this picture, whatever surrounds it.
  cv::erode(open, usable, cv::Mat(patch_side, patch_side, CV_8U, cv::Scalar(1)), {-1, -1}, 1,
            cv::BORDER_CONSTANT | cv::BORDER_ISOLATED, cv::Scalar(0));
  return usable;
}

// Four bytes a pixel, the last 0, which patches compare faster.
cv::Mat4b padded(const cv::Mat3b& colour) {
  cv::Mat4b result(colour.size());
  const cv::Mat planes[] = {colour, cv::Mat::zeros(colour.size(), CV_8U)};
  constexpr int pairs[] = {0, 0, 1, 1, 2, 2, 3, 3};
  cv::mixChannels(planes, 2, &result, 1, pairs, 4);
  return result;
}

Scale scale_of(const cv::Mat3b& photo, const cv::Mat1b& hole, const cv::Mat1b& open) {
  Scale scale{.picture = padded(photo), .hole = hole.clone(), .open = open.clone()};
  scale.usable = usable_in(open);
  scale.picture.setTo(cv::Scalar::all(0), hole);
  return scale;
}

// Half the size. A pixel is in the hole if any of its four is, open if all of them are, and its
// colour is the mean of those known.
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
  cv::copyMakeBorder(hole, framed, 1, 1, 1, 1, cv::BORDER_CONSTANT, cv::Scalar(0));
  cv::Mat distances;
  cv::distanceTransform(framed, distances, cv::DIST_L2, cv::DIST_MASK_3);
  double most = 0;
  cv::minMaxLoc(distances, nullptr, &most);
  return 2 * most;
}

cv::Rect widened(const cv::Rect& box, int margin, cv::Size size) {
  return (box - cv::Point(margin, margin) + cv::Size(2 * margin, 2 * margin)) &
         cv::Rect({}, size);
}

struct Round {
  int rounds;  // of search and vote
  int passes;  // of the search in each round
  int reach;
};

Round round_at(int level, int levels, cv::Size size) {
  if (level == levels - 1) return {10, 2, std::max(size.width, size.height)};
  return {level == 0 ? int(knob("R0", 2)) : std::min(2 + level, 5), level == 0 ? int(knob("P0", 1)) : 2, fine_reach};
}

// Completes the scales from the coarsest, the last, to the finest, the first.
void complete(std::vector<Scale>& scales, double nearness, int radius) {
  const int levels = static_cast<int>(scales.size());
  Scale& coarsest = scales.back();
  cv::Mat3b seed;
  cv::cvtColor(coarsest.picture, seed, cv::COLOR_BGRA2BGR);
  padded(smoothly_filled(seed, coarsest.hole, radius)).copyTo(coarsest.picture, coarsest.hole);
  const std::vector<cv::Point> spares = spares_of(coarsest);

  Field field;
  for (int level = levels - 1; level >= 0; --level) {
    Scale& scale = scales[level];
    const Preferences preferences{.nearness = knob("NEAR", 1) * nearness / std::pow(2, level), .reuse = knob("REUSE", 1)};
    const auto seed_of = [&](int round, int pass) {
      return static_cast<std::uint32_t>(level * 4096 + round * 16 + pass + 1);
    };
    if (level == levels - 1) {
      field = completion::targets_of(scale);
      completion::seed_field(scale, field, spares, preferences, seed_of(0, 0));
    } else {
      field = completion::enlarged(field, scale, spares, 1 << (levels - 1 - level));
      completion::vote(scale, field);
      completion::price(scale, field, preferences);
    }
    const Round round = round_at(level, levels, scale.picture.size());
    for (int r = 0; r < round.rounds; ++r) {
      for (int pass = 0; pass < round.passes; ++pass) {
        completion::search(scale, field, preferences, round.reach, (r + pass) % 2 == 1,
                           seed_of(r, pass + 1));
      }
      completion::vote(scale, field, level == 0 && r + 1 == round.rounds ? knob("FSIG", 0.75) : knob("SIG", 0.75));
      if (r + 1 < round.rounds) completion::price(scale, field, preferences);
    }
  }
}

}  // namespace

cv::Mat3b completed(const cv::Mat3b& photo, const cv::Mat1b& hole, const cv::Mat1b& allowed,
                    int radius) {
  const cv::Rect box = cv::boundingRect(hole);
  if (box.empty()) return copy_of(photo);
  const double width = width_of(hole(box));
  const double hole_pixels = cv::countNonZero(hole(box));
  cv::Mat1b open = ~hole;
  if (!allowed.empty()) open &= allowed;

  int margin = std::max(least_margin, static_cast<int>(std::ceil(first_margin * width)));
  cv::Rect area;
  for (;;) {
    area = widened(box, margin, photo.size());
    const double sources = cv::countNonZero(usable_in(open(area)));
    if (area.size() == photo.size() || sources >= sources_per_hole_pixel * hole_pixels) {
      if (sources == 0) return {};
      break;
    }
    margin *= 2;
  }
  if (area.width < patch_side || area.height < patch_side) return {};

  std::vector<Scale> scales{scale_of(photo(area), hole(area), open(area))};
  for (double scaled = width; scaled > knob("CW", coarsest_width); scaled /= 2) {
    const Scale& last = scales.back();
    if (std::min(last.picture.cols, last.picture.rows) < 6 * patch_side) break;
    Scale next = halved(last);
    if (cv::countNonZero(next.usable) == 0) break;
    scales.push_back(std::move(next));
  }
  complete(scales, margin, radius);

  cv::Mat3b result = copy_of(photo);
  cv::Mat3b filled;
  cv::cvtColor(scales.front().picture, filled, cv::COLOR_BGRA2BGR);
  filled.copyTo(result(area), hole(area));
  return result;
}

}  // namespace quorle::host
