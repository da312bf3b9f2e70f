/*
 * Renders photos as glass panes, low polygons, fibres, plastic and cartoons. The functions in the
 * entry table load what a filter needs and hand a worker to a helper that runs it on the whole
 * picture or on tiles. Some workers ignore their source and rewrite the second image, so they rely
 * on it already holding the picture. Steps that need the whole picture at once stay outside the
 * workers.
 */
#include "filters/glass.h"

#include "filters/families.h"
#include "filters/smoothing.h"
#include "host/cells.h"
#include "host/edges.h"
#include "host/flat_colour.h"
#include "host/sharpen.h"
#include "host/tone.h"
#include "runtime/painting.h"
#include "runtime/recipe.h"

namespace quorle::filters {

void _internal_stained_glass(Image, Image image, double edges, double enable_shading) {
  host::stained_glass(image, image, {edges, enable_shading});
}

namespace {

void stained_glass() {
  filter_tileable(Plan::single_stage, [](Image source, Image result) {
    _internal_stained_glass(source, result, number("edges"), number("enable_shading"));
  });
}

// Falls back to stained glass where the host has no polygonal primitive. Both read `edges` and
// `enable_shading`, so the same recipe serves either way.
void polygonal() {
  if (!host::offers(host::Optional::polygonal)) return stained_glass();
  filter_photo(Plan::single_stage, [](Image photo, Image result) {
    const host::Cells cells{number("edges"), number("enable_shading")};
    whole_or_tiled([&](Image from, Image to) { host::polygonal(from, to, cells); },
                   washed_copy(photo, 3), result);
  });
}

// Needs `image` to hold the photo already, and `texture` to be the part that lies under it.
// Shading is off, so the panes are flat and the relief comes from the texture.
void _internal_textured_stained_glass(Image image, Image texture) {
  host::stained_glass(image, image, {.edges = number("edges"), .shading = 0});
  // Erosion spreads dark areas, which widens the leading between the panes. A `thickness` of zero
  // leaves it as the host drew it.
  if (number("thickness") > 0)
    host::erosion(image, image, host::Element::circle, number("thickness"));
  host::deblur(image, image, {.amplitude = 1, .iterations = 10});
  host::blend(image, texture, image, BlendMode::hardlight);
  // Smoothing and saturation share one spell in floats, so the picture is not rounded to whole
  // levels between them.
  in_floats(image, FloatRange::to_255, [&] {
    if (number("smooth") > 0)
      host::anisotropic_smooth(image, image, {.rho = 2, .sigma = 1, .dt = 2});
    scale_saturation(image, number("saturation"));
  });
  host::normalize_local(
      image, image,
      {.amplitude = 20, .radius = 10, .neighbourhood_smoothness = 5, .average_smoothness = 20});
}

void textured_stained_glass() {
  filter_photo(Plan::single_stage, [](Image photo, Image result) {
    const Image texture = fit_texture(load_asset("txt").copy, host::size_of(photo));
    whole_or_tiled(
        [&](Image, Image image) { _internal_textured_stained_glass(image, under_tile(texture)); },
        photo, result);
  });
}

void _erode(Image, Image image) {
  smooth(image, count("iter"));
  host::normalize_char(image, image);
  // Moves from the plain picture to its negative: at 0 a level of 200 stays 200, at 255 it becomes
  // 55.
  host::absdiff(image, number("negativeness"), image);
}

// A photo minus its erosion leaves the edges: a level of 180 within reach of a 60 gives 120, and
// an even area gives 0. Erosion never raises a sample, so the difference cannot be negative. The
// edges are equalised before any tiling, so all tiles share one scale.
void erode() {
  filter_photo(Plan::two_stage, [](Image photo, Image edges) {
    host::erosion(photo, edges, host::Element::circle, number("erosion_size"));
    host::subtract(photo, edges, edges);
    host::equalize(edges, edges);
    // The same image is source and result, which works because `_erode` does not read its source.
    whole_or_tiled(_erode, edges, edges);
  });
}

// The gradient gives a single channel, and smoothing works on that; the three channels come back
// last, for the colour layer that follows. An `iter` of 0 skips the smoothing and keeps the bare
// edges.
void _plastic(Image source, Image result) {
  host::convert_rgb_to_bw(source, result);
  host::gradient_norm(result, result, number("blur_intensity"), 1);
  if (count("iter") > 0) smooth(result, count("iter"), diffusion_parameters(), FloatRange::to_1);
  host::convert_bw_to_rgb(result, result);
}

void plastic() {
  filter_photo(Plan::two_stage, [](Image photo, Image result) {
    whole_or_tiled(_plastic, photo, result);
    colour_layer(result, colour(0), blend_mode("mode"));
  });
}

void _cartoonize(Image source, Image result) {
  host::cartoonize(source, result, number("line_size"), number("shadow_intensity"));
}

void cartoonize() { filter_tileable(Plan::two_stage, _cartoonize, Tiles::separate); }

constexpr Entry entries[] = {
    {"polygonal", "low-polygon triangles, dense at the edges", polygonal},
    {"textured_stained_glass", "flat panes of hammered glass in heavy leading",
     textured_stained_glass},
    {"stained_glass", "panes of coloured glass in dark leading", stained_glass},
    {"erode", "the photo's fine edges, combed into coloured fibres", erode},
    {"plastic", "smoothed edges that shine like moulded plastic", plastic},
    {"cartoonize", "flat colour with ink lines", cartoonize},
};

}  // namespace

Family glass_family() { return {"glass", entries}; }

}  // namespace quorle::filters
