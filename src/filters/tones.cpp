// The photo's tones turned over, reduced, balanced or made to shine.
#include <algorithm>
#include <cmath>

#include "filters/families.h"
#include "filters/smoothing.h"
#include "host/colour_filters.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

void negative() {
  filter_photo([](Image photo, Image result) { host::absdiff(photo, number("thresh"), result); });
}

void quantize() {
  filter_photo([](Image photo, Image result) {
    constexpr double bits_of_a_pixel = 24;
    host::quantize(photo, result, std::exp2(std::min(number("colors"), bits_of_a_pixel)));
  });
}

constexpr Entry entries[] = {
    {"negative", "a negative, or a solarised print", negative},
    {"quantize", "a poster in a few colours", quantize},
};

}  // namespace

Family tones_family() { return {"tones", entries}; }

}  // namespace quorle::filters
