// Shapes taken from the photo's contours or from a segmentation of it.
#include "host/segment_shapes.h"

#include "filters/families.h"
#include "filters/smoothing.h"
#include "host/contour_tiles.h"
#include "host/packed_shapes.h"
#include "host/sharpen.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

using host::ContourTiles;
using host::Curve;
using host::TileImages;

// Reads the three settings afresh on each call, for tracing(), chosen_tiles() and _txt_draw()
// alike. Renaming one here changes what all the effects behind those functions ask for.
host::Segmentation segmentation() {
  return {.sigma = number("sigma_value"), .k = number("k"), .min_size = number("min_size")};
}

// The slider runs from coarse to faithful.
host::Tracing tracing() { return {21 - number("polydist"), segmentation()}; }

// An empty choice falls back to a spline, so fitpoly, curvecont and cutpoly draw splines unless a
// polygon or Bezier curve was picked.
Curve curve_kind() {
  return optional_choice<Curve>("fill_shape",
                                {{"Polygon", Curve::polygon}, {"Bezier", Curve::bezier}})
      .value_or(Curve::spline);
}

// _cont_circ2_prev() takes these values as they stand, while chosen_tiles() starts from a copy and
// replaces six of them. A change to the size or distance limits, dilate_tile, max_depth or
// min_tile_size therefore reaches both effects.
constexpr ContourTiles fixed_tiles{.minheight = 5,
                                   .maxheight = 300,
                                   .minwidth = 5,
                                   .maxwidth = 300,
                                   .mindistbetweencontours = 0,
                                   .maxdistbetweencontours = 18,
                                   .max_overlap = 0.7,
                                   .dilate_tile = 6,
                                   .max_depth = 100,
                                   .segmentation = {.sigma = 0.9, .k = 1500, .min_size = 200},
                                   .border_poly = 4,
                                   .border_thickness = -1,
                                   .border_blur = 2,
                                   .fillv = 30,
                                   .min_tile_size = 0.1};

ContourTiles chosen_tiles() {
  ContourTiles tiles = fixed_tiles;
  tiles.max_overlap = number("max_overlap");
  // The whole segmentation is replaced, so the 0.9, 1500 and 200 of fixed_tiles have no bearing on
  // cont_circ.
  tiles.segmentation = segmentation();
  tiles.border_poly = number("border_poly");
  tiles.border_thickness = number("border_thickness");
  tiles.border_blur = number("border_blur");
  tiles.fillv = number("fillv");
  return tiles;
}

// Loads the tile picture and its mask once, before the photo may be split, and lends the pair to
// each call of the worker. The inner lambda holds references to worker and images, so both must
// outlive whole_or_tiled().
void filter_with_tile(void (*worker)(Image, Image, TileImages)) {
  filter_photo(Plan::single_stage, [&](Image photo, Image result) {
    const TileImages images{load_asset("txt").copy, load_asset("txt_mask").copy};
    whole_or_tiled([&](Image from, Image to) { worker(from, to, images); }, photo, result);
  });
}

void _cont_circ(Image source, Image result, TileImages images) {
  // Built before calm and tiled and destroyed after them, so this scope spans both clones.
  const ImageScope copies;
  const Stage stage(0.3);
  const Image calm = washed_copy(source, 4);
  stage.next(0.5);
  // The tiles need an image of their own because calm is used twice: as the input here, and again
  // in the hardlight blend below.
  const Image tiled = host::clone_image(calm);
  host::cont_circ(calm, tiled, images, chosen_tiles());
  host::blend(tiled, calm, result, BlendMode::hardlight);
  stage.next(0.2);
  // Follows the blend so that tiles and washed photo are sharpened together, in place.
  host::deblur(result, result, {.amplitude = 2, .iterations = 10, .dt = 10});
}

// Reads no tile settings: fixed_tiles goes in unchanged, so the parameters that chosen_tiles()
// asks for do nothing here.
void _cont_circ2_prev(Image source, Image result, TileImages images) {
  const Stage stage(0.5);
  host::cont_circ2_prev(source, result, images, fixed_tiles, 0);
  stage.next(0.5);
}

void cont_circ() { filter_with_tile(_cont_circ); }
void cont_circ2_prev() { filter_with_tile(_cont_circ2_prev); }

void _cont_circ2(Image source, Image result) {
  using enum host::Figure;
  const Stage stage(0.5);
  // The figure is a hexagon unless a circle or square was chosen. With `filled` set, fill is -1
  // and `thickness` is not read at all; otherwise fill is the thickness itself.
  host::cont_circ2(source, result,
                   {.figure = optional_choice<host::Figure>(
                                  "shape_enum", {{"Circle", circle}, {"Square", square}})
                                  .value_or(hexagon),
                    .fill = flag("filled") ? -1 : number("thickness"),
                    .maxsize = number("maxsize"),
                    .minsize = number("minsize")});
  stage.next(0.5);
  smooth(result, count("smooth"));
  host::deblur(result, result, {.amplitude = number("deblur_thickness"), .iterations = 10});
}

void cont_circ2() {
  filter_photo(Plan::single_stage, [](Image photo, Image result) {
    // The ground colour goes down over the whole result before any split. Filling later would
    // paint over the shapes.
    host::fill(result, colour(0));
    whole_or_tiled(_cont_circ2, photo, result);
  });
}

void _txt_draw(Image source, Image result, Image texture) {
  // Hands on `polydist` as it stands, whereas tracing() passes 21 minus it: a setting of 5 stays 5
  // here and becomes 16 there.
  host::txt_draw(source, result, {number("polydist"), segmentation()});
  deblur_step(result);
  smooth(result, count("smooth"));
  // The paper is blended in last, so its grain is neither sharpened nor smoothed by the two steps
  // above.
  host::blend(result, texture, result, BlendMode::hardlight);
}

void txt_draw() {
  filter_photo(Plan::single_stage, [](Image photo, Image result) {
    // Fitted once to the whole photo, after which under_tile() is asked for the part to use in
    // each call. Fitting inside the lambda would start the pattern again in every tile.
    const Image texture = fit_texture(load_asset("txt").copy, host::size_of(photo));
    whole_or_tiled([&](Image from, Image to) { _txt_draw(from, to, under_tile(texture)); }, photo,
                   result);
  });
}

// All settings are fixed, so the texture is the user's one choice. It arrives whole, without the
// under_tile() step that txt_draw takes.
void _txt_liquify(Image source, Image result, Image texture) {
  host::txt_liquify(source, result, texture,
                    {.tolerance = 4, .segmentation = {.sigma = 0.5, .k = 1, .min_size = 30}});
}

void txt_liquify() {
  filter_photo(Plan::single_stage, [](Image photo, Image result) {
    const Image texture = host::load_image_alpha("txt");
    whole_or_tiled([&](Image from, Image to) { _txt_liquify(from, to, texture); }, photo, result);
  });
}

// Washes the photo so many times, renders it, and finishes the joined result.
void trace_photo(int washes, const Worker& render, const std::function<void(Image)>& finish) {
  filter_photo(Plan::single_stage, [&](Image photo, Image result) {
    const Stage stage(0.40);
    // Washing happens on a clone of the whole photo, ahead of any split, and leaves the photo
    // itself untouched. With 0 washes this is a plain clone.
    const Image calm = washed_copy(photo, washes);
    stage.next(0.6);
    whole_or_tiled(render, calm, result, Tiles::separate);
    // Has to wait for whole_or_tiled(): run inside `render`, an erosion or blur would meet a cut
    // edge at each seam.
    finish(result);
  });
}

// A morphological opening: erosion wipes out bright details smaller than the element, and dilation
// grows the surviving shapes back to about their old size. The reverse order would fill small dark
// holes instead and keep the specks.
void remove_specks(Image drawing) {
  host::erosion(drawing, drawing, host::Element::square, 1);
  host::dilation(drawing, drawing, host::Element::square, 1);
}

void fitpoly() {
  const auto render = [](Image source, Image result) {
    // `just_polys` is read as a number, and any value above 0 switches it on.
    host::fitpoly(source, result, tracing(),
                  {.just_polys = number("just_polys") > 0,
                   .curve = curve_kind(),
                   .padding = number("padding")});
  };
  trace_photo(count("bilateral_intensity"), render, remove_specks);
}

void curvecont() {
  const auto render = [](Image source, Image result) {
    host::curvecont(source, result, tracing(), number("thickness"), curve_kind());
  };
  // No washes, so the contours are traced from the photo as it came, unlike in fitpoly and
  // cutpoly.
  trace_photo(0, render, remove_specks);
}

void txtcont() {
  const Image texture = host::load_image("txt");
  const auto render = [](Image source, Image result) {
    host::txtcont(source, result, tracing(), number("thickness"), Curve::spline);
  };
  // Replaces remove_specks() as the finish, and holds the texture by reference, which lives until
  // trace_photo() returns.
  trace_photo(0, render, [&](Image drawing) {
    // Brightness moves first with contrast held at 1, then contrast with brightness held at 0, so
    // contrast also acts on the shift. A single call with both values need not give the same
    // tones.
    host::brightness_contrast(drawing, 1, number("brightness"));
    host::brightness_contrast(drawing, number("contrast"), 0);
    // The drawing is already joined here, so the texture is fitted to it directly and needs no
    // under_tile().
    host::blend(drawing, fit_texture(texture, host::size_of(drawing)), drawing,
                blend_mode("composition"));
    // Comes last, so the texture is blurred and sharpened along with the chalk. It also makes
    // `blur_int` a parameter of this effect.
    _dream_smooth(drawing, drawing);
  });
}

void cutpoly() {
  const auto render = [](Image source, Image result) {
    host::cutpoly(source, result, tracing(),
                  {.curve = curve_kind(),
                   .shadow = number("shadow"),
                   .zoom = number("zoom"),
                   .backing = colour(0),
                   .shade = colour(1)});
  };
  trace_photo(count("bilateral_intensity"), render, remove_specks);
}

// The gallery draws a family's entries in this order, and callers find an effect by the name in
// the first column.
constexpr Entry entries[] = {
    {"cont_circ", "a Roman mosaic whose courses follow the contours", cont_circ},
    {"cont_circ2_prev", "rings of beads that grow away from the contours", cont_circ2_prev},
    {"cont_circ2", "packed circles, squares or hexagons, small at the edges", cont_circ2},
    {"txt_draw", "a crayon drawing on rough paper", txt_draw},
    {"txt_liquify", "drops of wet paint, one to each small segment", txt_liquify},
    {"fitpoly", "segments as flat polygons or curved shapes", fitpoly},
    {"curvecont", "the segments' outlines glowing in their own colours", curvecont},
    {"txtcont", "rough chalk contours on a texture", txtcont},
    {"cutpoly", "stacked paper cut-outs with drop shadows", cutpoly},
};

}  // namespace

Family segment_shapes_family() { return {"segment_shapes", entries}; }

}  // namespace quorle::filters
