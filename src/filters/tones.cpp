// The photo's tones turned over, reduced, balanced or made to shine.
#include <algorithm>
#include <cmath>

#include "filters/coarse_prints.h"
#include "filters/families.h"
#include "host/glow.h"
#include "host/palette.h"
#include "host/tone.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

void negative() {
  // Each tone becomes its distance from `thresh`. At 255 that is a plain negative: 200 turns into
  // 55. At 128 the scale folds in the middle: 0 gives 128, 128 gives 0 and 255 gives 127, which is
  // the solarised look.
  filter_photo([](Image photo, Image result) { host::absdiff(photo, number("thresh"), result); });
}

void quantize() {
  filter_photo([](Image photo, Image result) {
    constexpr double bits_of_a_pixel = 24;
    // The slider is an exponent: 3 asks for 8 colours. It is capped at 24, since a 24-bit pixel
    // cannot show more than 2 to the 24th, or 16777216.
    host::quantize(photo, result, std::exp2(std::min(number("colors"), bits_of_a_pixel)));
  });
}

void old8bits() { filter_photo(pixel_art); }

void whitebalance() {
  filter_photo([](Image photo, Image result) {
    // Turns the slider round: 1 becomes 100 and 100 becomes 1. Keeping `size` below 101 keeps the
    // result above zero.
    host::whitebalance(photo, result, 101 - number_below("size", 101));
  });
}

void streakglow() {
  run_frame([] {
    const Stage stage(0.10);
    const auto [result, photo] = load_asset(photo_asset);
    stage.next(0.80);
    host::streakglow(photo, result,
                     {.orientations = number("orientations"),
                      .length = number("length"),
                      .thickness = number("thickness"),
                      .amplitude = number("amplitude"),
                      .bright_boost = number("bright_boost")});
    stage.next(0.10);
    // Without `comp_orig_img` the glow is saved as it is, and `mode` is not read.
    if (flag("comp_orig_img")) host::blend(photo, result, result, blend_mode("mode"));
    stage.next(0.10);
    save_asset(photo, result);
  });
}

constexpr Entry entries[] = {
    {"negative", "a negative, or a solarised print", negative},
    {"quantize", "a poster in a few colours", quantize},
    {"old8bits", "pixel art in flat patches of colour", old8bits},
    {"whitebalance", "takes out a colour cast", whitebalance},
    {"streakglow", "stars of light on the highlights", streakglow},
};

}  // namespace

Family tones_family() { return {"tones", entries}; }

}  // namespace quorle::filters
