/*
 * Composes the photo, the finished picture and optionally the style image into one
 * before-and-after view. The entry point turns the intensity into a share of at most one half,
 * exchanging the two pictures if needed, then fits the style to the photo's size and hands over to
 * one drawing routine. The inset and the split draw within the result, while the juxtaposed
 * layouts first enlarge it. Pasting resizes its source in place, so photo and style cannot be
 * reused afterwards, and a caller that needs the photo's size must read it beforehand.
 */
#include "pipeline/views.h"

#include <algorithm>

#include "pipeline/families.h"
#include "runtime/recipe.h"

namespace quorle::pipeline {
namespace {

constexpr double bar = 4;
constexpr double inset_margin = 10;

// The result is cloned first because the first copy overwrites it. One rectangle serves both
// directions, which relies on the two images having the same size.
void exchange(Image photo, Image result) {
  const ImageScope temporaries;
  const Rect whole = rect_of(host::size_of(photo));
  const Image former_result = host::clone_image(result);
  host::copyTo(photo, result, whole, {0, 0});
  host::copyTo(former_result, photo, whole, {0, 0});
}

// A style wider than tall is scaled to the wanted height, any other to the wanted width, and the
// crop is centred. For 400 x 300, an 800 x 400 style becomes 600 x 300 and is cropped from x =
// 100.
void fit_style(Image style, Size size) {
  const Size own = host::size_of(style);
  const Size scaled = own.width > own.height
                          ? Size{own.width * size.height / own.height, size.height}
                          : Size{size.width, own.height * size.width / own.width};
  host::resize(style, style, scaled);
  host::trim(style, style,
             rect_at({(scaled.width - size.width) / 2, (scaled.height - size.height) / 2}, size));
}

// Reduces the picture to the size of `place` and copies it there.
void paste(Image picture, Image result, Rect place) {
  host::resize(picture, picture, place.size());
  host::copyTo(picture, result, rect_of(place.size()), place.origin());
}

// The white rectangle must be drawn first: the picture then covers its middle and leaves a border
// of one bar on each side.
void paste_framed(Image picture, Image result, Rect place) {
  host::draw_rect(
      result, {place.x - bar, place.y - bar, place.width + 2 * bar, place.height + 2 * bar}, white);
  paste(picture, result, place);
}

// On an 800 x 600 result a share of 0.25 gives a 200 x 150 thumbnail at (10, 440). The style goes
// to x = 214, one bar further than the photo's right edge, so the two frames overlap in a single
// bar.
void draw_inset(Image photo, Image result, std::optional<Image> style, double share) {
  const Size thumbnail = host::size_of(result) * share;
  const double top = host::get_h(result) - thumbnail.height - inset_margin;
  paste_framed(photo, result, rect_at({inset_margin, top}, thumbnail));
  if (style)
    paste_framed(*style, result, rect_at({inset_margin + thumbnail.width + bar, top}, thumbnail));
}

void draw_split(Image photo, Image result, std::optional<Image> style, double share) {
  const auto [w, h] = host::size_of(result);
  // The share is at most 0.5 here, so doubling it lets the seam reach across the whole width: 0.25
  // of 800 puts it at 400.
  const double seam = 2 * w * share;
  host::copyTo(photo, result, {0, 0, seam - 1, h}, {0, 0});
  host::draw_rect(result, {seam - bar / 2, 0, bar, h}, white);
  if (style) paste_framed(*style, result, {3 * w / 8 + bar, 3 * h / 4, w / 4, h / 4});
}

// Gives the result a larger size, with its former content at `origin`.
void make_room(Image result, Size size, Point origin) {
  // The content is cloned before the trim because the trim changes the result in place; the scope
  // then releases the clone.
  const ImageScope temporaries;
  const Image former = host::clone_image(result);
  host::trim(result, result, rect_of(size));
  host::copyTo(former, result, rect_of(host::size_of(former)), origin);
}

// Without a style, both pictures keep their full size. With one, an 800 x 600 result grows to 800
// x 1200 with the result at y = 600, and photo and style go at half size into the row from y =
// 300. The trim drops the empty 300 rows above and leaves 800 x 900.
void draw_stacked(Image photo, Image result, std::optional<Image> style) {
  const auto [w, h] = host::size_of(result);
  make_room(result, {w, 2 * h}, {0, h});
  if (!style) {
    paste(photo, result, {0, 0, w, h});
    return host::draw_rect(result, {0, h - bar / 2, w, bar}, white);
  }
  paste(*style, result, {w / 2, h / 2, w / 2, h / 2});
  paste(photo, result, {0, h / 2, w / 2, h / 2});
  host::trim(result, result, {0, h / 2, w, 1.5 * h});
  // The bars come after the trim, as their positions count from the new top edge.
  host::draw_rect(result, {w / 2 - bar / 2, 0, bar, h / 2}, white);
  host::draw_rect(result, {0, h / 2, w, bar}, white);
}

// The stacked layout turned sideways: with a style, a 600 x 800 result ends as 900 x 800, the
// photo above the style in a left column 300 wide.
void draw_side_by_side(Image photo, Image result, std::optional<Image> style) {
  const auto [w, h] = host::size_of(result);
  make_room(result, {2 * w, h}, {w, 0});
  if (!style) {
    paste(photo, result, {0, 0, w, h});
    return host::draw_rect(result, {w - bar / 2, 0, bar, h}, white);
  }
  paste(*style, result, {w / 2, h / 2, w / 2, h / 2});
  paste(photo, result, {w / 2, 0, w / 2, h / 2});
  host::trim(result, result, {w / 2, 0, 1.5 * w, h});
  host::draw_rect(result, {w / 2 - bar / 2, 0, bar, h}, white);
  host::draw_rect(result, {0, h / 2, w / 2, bar}, white);
}

}  // namespace

View view_parameter() {
  return optional_choice<View>(
             "bf_val",
             {{"inset", View::inset}, {"split", View::split}, {"juxtapose", View::juxtapose}})
      .value_or(View::off);
}

void before_and_after(Image photo, Image result, std::optional<Image> style, View view,
                      std::optional<double> intensity) {
  const Stage whole(1.0);
  if (view == View::off) return;
  // An intensity of 0.75 exchanges the pictures and continues as 0.25, while exactly 0.5 does not
  // exchange them.
  double share = std::clamp(intensity.value_or(0.25), 0.05, 0.95);
  if (share > 0.5) {
    share -= 0.5;
    exchange(photo, result);
  }
  const Size size = host::size_of(photo);
  // The style takes the photo's size before any drawing, so the later reductions, which use the
  // photo's proportions, do not distort it.
  if (style) fit_style(*style, size);

  if (view == View::inset) {
    draw_inset(photo, result, style, share);
  } else if (view == View::split) {
    draw_split(photo, result, style, share);
  } else if (size.width > size.height) {
    draw_stacked(photo, result, style);
  } else {
    draw_side_by_side(photo, result, style);
  }
}

namespace {

void before_and_after_test() {
  const auto [result, photo] = load_asset(photo_asset);
  // The size is read now because the view shrinks the photo in some layouts, and the video size
  // rule still needs the original frame size.
  const Size size = host::size_of(photo);
  desaturate(result);
  mask_step(photo, result);
  before_and_after(photo, result, std::nullopt, View::juxtapose, 0.25);
  video_size_rule(result, size);
  host::save_image(result, result_asset);
}

constexpr Entry entries[] = {
    {"before_and_after", "the photo shown in or beside the finished picture"},
    {"before_and_after_test", "tries the juxtaposed view on the photo and a grey copy",
     before_and_after_test},
};

}  // namespace

Family views_family() { return {"views", entries}; }

}  // namespace quorle::pipeline
