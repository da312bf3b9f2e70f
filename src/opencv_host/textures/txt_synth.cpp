#include <array>
#include <vector>

#include "host/textures.h"
#include "opencv_host/analysis/thumbnail.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/drawing/curves.h"
#include "opencv_host/painting/scatter.h"

namespace quorle::host {
namespace {

constexpr int tries = 40;
constexpr int probes_per_side = 4;

// How much of the difference in mean colour is made up for; the rest shows the patch as borrowed.
constexpr float colour_match = 0.8F;

// In levels. A feature that has no closer likeness, such as an eye, keeps its own patch.
constexpr float worst_fit = 19;

// Each patch is this much larger than its cell, so that it overlaps its neighbours.
constexpr float oversize = 1.2F;

struct Patch {
  cv::Point2f centre;
  cv::Point2f axis;
  cv::Point borrowed_from;  // as an offset
  cv::Vec3f correction;
  std::uint32_t depth;  // in the pile
};

struct Layout {
  cv::Size2f window;
  cv::Size2f patch;
  float frame;
  float disorder;
};

using Probes = std::array<cv::Vec3f, probes_per_side * probes_per_side>;

// The colour at the `index`th of a grid of points over a patch.
cv::Vec3f probe_at(const Thumbnail& photo, cv::Point2f centre, cv::Size2f patch, int index) {
  const auto share = [](int step) {
    return (static_cast<float>(step) + 0.5F) / probes_per_side - 0.5F;
  };
  return photo.colour_at(centre + cv::Point2f(share(index % probes_per_side) * patch.width,
                                              share(index / probes_per_side) * patch.height));
}

Probes probe(const Thumbnail& photo, cv::Point2f centre, cv::Size2f patch) {
  Probes probes;
  for (int i = 0; i < static_cast<int>(probes.size()); ++i) {
    probes[i] = probe_at(photo, centre, patch, i);
  }
  return probes;
}

// Finds the best of some other places in the window. A difference in mean colour counts only as far
// as it will remain.
void borrow(const Thumbnail& photo, const Layout& layout, const Seed& seed, Patch& patch) {
  const Probes own = probe(photo, patch.centre, layout.patch);
  const cv::Rect2f picture(cv::Rect({}, photo.picture_size()));
  // The error is at least a fifth of the squares, as the mean's share is at most 0.8 of them: a
  // place whose squares so far pass that bound, with room for rounding, can stop looking.
  constexpr float least_share_of_squares = 0.19F;
  float least = 3 * worst_fit * worst_fit * static_cast<float>(own.size());
  for (int attempt = 0; attempt < tries; ++attempt) {
    const cv::Point offset(cvRound(seed.swing(2 * attempt + 8) * layout.window.width / 2),
                           cvRound(seed.swing(2 * attempt + 9) * layout.window.height / 2));
    const cv::Point2f place = patch.centre + cv::Point2f(offset);
    if (!picture.contains(place)) continue;
    cv::Vec3f sum;
    float squares = 0;
    for (std::size_t i = 0; i < own.size() && least_share_of_squares * squares < least; ++i) {
      const cv::Vec3f difference =
          own[i] - probe_at(photo, place, layout.patch, static_cast<int>(i));
      sum += difference;
      squares += difference.dot(difference);
    }
    if (least_share_of_squares * squares >= least) continue;
    const cv::Vec3f mean = sum / static_cast<float>(own.size());
    const float error = squares - colour_match * sum.dot(mean);
    if (error >= least) continue;
    least = error;
    patch.borrowed_from = offset;
    patch.correction = mean * colour_match;
  }
}

// The patches of each row of the grid.
std::vector<std::vector<Patch>> cut_patches(const cv::Mat& photo, const Layout& layout) {
  const Thumbnail reduced(photo,
                          std::min(layout.patch.width, layout.patch.height) / probes_per_side);
  const float turn =
      std::min(layout.disorder / std::max(layout.patch.width, layout.patch.height), 0.6F);
  std::vector<std::vector<Patch>> rows(
      cvCeil(static_cast<float>(photo.rows) / layout.patch.height));
  for_each_index(static_cast<int>(rows.size()), [&](int row) {
    for (int column = 0; column < static_cast<float>(photo.cols) / layout.patch.width; ++column) {
      const Seed seed{{(static_cast<float>(column) + 0.5F) * layout.patch.width - 0.5F,
                       (static_cast<float>(row) + 0.5F) * layout.patch.height - 0.5F},
                      hash_position(column, row, 0)};
      const cv::Point2f slip(seed.swing(0) * seed.chance(1), seed.swing(2) * seed.chance(3));
      Patch patch{.centre = seed.at + slip * layout.disorder,
                  .axis = heading(turn * seed.swing(4)),
                  .depth = seed.key};
      borrow(reduced, layout, seed, patch);
      patch.correction += cv::Vec3f::all(13 * seed.swing(5));
      rows[row].push_back(patch);
    }
  });
  return rows;
}

// The columns of row `y` that may lie within `reach` of `centre` along both `axis` and `across`, a
// pixel wider on each side than the exact answer so that rounding never leaves one out.
struct Span {
  float start;
  float end;
};

Span reached_in_row(cv::Point2f centre, cv::Point2f axis, cv::Point2f across, cv::Size2f reach,
                    int y) {
  constexpr float far = 1e9F;
  const float down = static_cast<float>(y) - centre.y;
  Span span{-far, far};
  // A direction nearly down the column bounds nothing along the row; the other one then does.
  const auto narrow = [&](cv::Point2f direction, float half) {
    if (std::abs(direction.x) < 1e-3F) return;
    const float offset = direction.y * down;
    const float first = (-half - 1 - offset) / direction.x;
    const float second = (half + 1 - offset) / direction.x;
    span.start = std::max(span.start, std::min(first, second));
    span.end = std::min(span.end, std::max(first, second));
  };
  narrow(axis, reach.width);
  narrow(across, reach.height);
  if (span.end <= span.start) return {far, -far};
  return {centre.x + span.start - 1, centre.x + span.end + 1};
}

// A patch as its pixels see it: a rotated rectangle of half sides `half`, seen from its centre.
struct Outline {
  cv::Point2f axis;
  cv::Point2f across;
  cv::Size2f half;
  float frame;
  float shadow;
};

QUORLE_INLINE float depth_inside(const Outline& outline, cv::Point2f from_centre) {
  const float inside = std::min(outline.half.width - std::abs(from_centre.dot(outline.axis)),
                                outline.half.height - std::abs(from_centre.dot(outline.across)));
  return std::min(inside, outline.frame - inside);
}

// For `count` pixels of a row from `first`, `down` below the centre, how much the patch covers
// and how much of the canvas shows through. The loop has no branches, so that it runs in vector
// lanes.
void cover_row(const Outline& outline, float centre_x, float down, int first, int count,
               float* __restrict cover, float* __restrict kept) {
  const cv::Point2f to_shadow = cv::Point2f(outline.shadow, outline.shadow) / 2;
  for (int i = 0; i < count; ++i) {
    const cv::Point2f from_centre(static_cast<float>(first + i) - centre_x, down);
    const float covered = std::clamp(depth_inside(outline, from_centre) + 0.5F, 0.0F, 1.0F);
    const float shade = depth_inside(outline, from_centre - to_shadow) / outline.shadow + 1;
    cover[i] = covered;
    kept[i] = (1 - covered) * (1 - 0.4F * std::clamp(shade, 0.0F, 1.0F));
  }
}

// Draws the patch, and the shadow that it casts to the lower right, within `area`.
void paste(const cv::Mat3b& photo, const Patch& patch, const Layout& layout, cv::Rect area,
           cv::Mat3b& canvas) {
  const cv::Size2f half = layout.patch * (oversize / 2);
  const float shadow = std::clamp(std::min(half.width, half.height) / 6, 0.7F, 8.0F);
  const Outline outline{patch.axis, quarter_turn(patch.axis), half, layout.frame, shadow};
  const cv::Point2f slant(std::abs(patch.axis.x), std::abs(patch.axis.y));
  const cv::Point2f reach(slant.x * half.width + slant.y * half.height + 2 * shadow + 1,
                          slant.y * half.width + slant.x * half.height + 2 * shadow + 1);
  area &= cv::Rect(cv::Point(patch.centre - reach), cv::Point(patch.centre + reach));
  // Outside the patch widened by half a pixel, and its shadow widened by the shadow's width, a
  // pixel keeps its colour.
  const cv::Size2f covered(half.width + 0.5F, half.height + 0.5F);
  const cv::Size2f shaded(half.width + shadow, half.height + shadow);
  const cv::Point2f shadow_centre = patch.centre + cv::Point2f(shadow, shadow) / 2;
  std::vector<float> cover(area.width);
  std::vector<float> kept(area.width);
  for (int y = area.y; y < area.br().y; ++y) {
    const Span patch_span = reached_in_row(patch.centre, patch.axis, outline.across, covered, y);
    const Span shadow_span = reached_in_row(shadow_centre, patch.axis, outline.across, shaded, y);
    const float start = std::min(patch_span.start, shadow_span.start);
    const float end = std::max(patch_span.end, shadow_span.end);
    if (end <= start) continue;
    const int first = std::max(area.x, cvFloor(start));
    const int last = std::min(area.br().x, cvCeil(end) + 1);
    if (last <= first) continue;
    const float down = static_cast<float>(y) - patch.centre.y;
    cover_row(outline, patch.centre.x, down, first, last - first, cover.data(), kept.data());
    const cv::Vec3b* row = photo[std::clamp(y + patch.borrowed_from.y, 0, photo.rows - 1)];
    for (int x = first; x < last; ++x) {
      const float showing = kept[x - first];
      if (showing == 1) continue;
      const float share = cover[x - first];
      const cv::Vec3b colour = row[std::clamp(x + patch.borrowed_from.x, 0, photo.cols - 1)];
      cv::Vec3b& pixel = canvas(y, x);
      for (int c = 0; c < 3; ++c) {
        pixel[c] = to_byte(pixel[c] * showing + (colour[c] + patch.correction[c]) * share);
      }
    }
  }
}

}  // namespace

void txt_synth(Image source, Image destination, Patchwork patchwork) {
  const Call call("txt_synth");
  const cv::Mat3b photo = as_colour(call.read(source));
  const auto within = [&](std::string_view name, double value, double low, double high) {
    return static_cast<float>(call.clamped(name, value, low, high));
  };
  const float smallest = 4 * std::max(unit_on(photo) / 2, 1.0F);
  const cv::Size2f patch(within("pw", patchwork.pw, smallest, 1e4),
                         within("ph", patchwork.ph, smallest, 1e4));
  const float fill = within("the fill", patchwork.fill, -1, 1e5);
  const Layout layout{
      .window = {within("w", patchwork.w, 0, 2.0 * photo.cols),
                 within("h", patchwork.h, 0, 2.0 * photo.rows)},
      .patch = patch,
      .frame = fill < 0 ? 1e9F : std::max(fill, 1.0F),
      .disorder = within("d", patchwork.d, 0, 4 * std::min(patch.width, patch.height))};
  const std::vector<std::vector<Patch>> rows = cut_patches(photo, layout);

  cv::Mat3b canvas = copy_of(as_colour(call.read(destination)));
  const float reach = 2 * (layout.disorder + patch.height);
  const auto paste_band = [&](cv::Range band) {
    std::vector<const Patch*> pile;
    const int first = std::max(cvFloor((static_cast<float>(band.start) - reach) / patch.height), 0);
    const int end = cvCeil((static_cast<float>(band.end) + reach) / patch.height);
    for (int row = first; row < std::min<int>(end, rows.size()); ++row) {
      for (const Patch& one : rows[row]) pile.push_back(&one);
    }
    std::ranges::stable_sort(pile, {}, &Patch::depth);
    for (const Patch* one : pile) {
      paste(photo, *one, layout, {0, band.start, canvas.cols, band.size()}, canvas);
    }
  };
  for_each_strip(canvas.rows, paste_band, 2 * default_strip_rows);
  call.write(destination, canvas);
}

}  // namespace quorle::host
