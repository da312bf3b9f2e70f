/*
 * Makes two coarse versions of a photo: one in a single host call, the other by shrinking,
 * recolouring and enlarging again. Both take their settings by name from the recipe.
 */
#include "filters/coarse_prints.h"

#include "host/palette.h"
#include "host/print.h"
#include "runtime/recipe.h"

namespace quorle::filters {

void halftone(Image source, Image result) {
  host::newsprint(source, result,
                  {.dot = is("sprite", "Square") ? host::Dot::square : host::Dot::round,
                   .cell = {positive("w"), positive("w")},
                   .angle = number("angle"),
                   .ink = colour(0),
                   .paper = colour(1)});
}

void pixel_art(Image source, Image result) {
  const Size size = host::size_of(source);
  const Size small = size / positive("size");
  // The trim below takes one pixel off each side, so a shorter side of 2 or less would leave
  // nothing to enlarge.
  if (small.shorter() <= 2) reject("size", "must be below half of the photo's shorter side");
  host::resize_interp(source, result, small, host::Interpolation::nearest);

  const Image regions = host::clone_image(result);
  host::convert_rgb_to_bw(regions, regions);
  host::threshold(regions, regions, host::Threshold::binary, number("thresh"));
  host::convert_bw_to_rgb(regions, regions);
  host::replace_colors_by_means(regions, result, result);
  host::blend(regions, result, result, blend_mode("mode"));

  // With 400 pixels and a `size` of 10, 40 blocks are trimmed to 38, so each ends about 10.5
  // pixels wide.
  host::trim(result, result, {1, 1, small.width - 2, small.height - 2});
  host::resize_interp(result, result, size, host::Interpolation::nearest);
}

}  // namespace quorle::filters
