// The photo repainted with pens and brushes.
#include "host/brushwork.h"

#include "filters/families.h"
#include "filters/smoothing.h"
#include "host/edges.h"
#include "host/relief.h"
#include "host/sharpen.h"
#include "host/tone.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

constexpr double detail_range = 0.6;

void _strokes(Image source, Image result, Colour ground) {
  // Only "Single" reads the pen colour from the parameters. Any other choice passes black along
  // with a false `same_color`.
  const bool same_color = is("pen", "Single");
  // Two parameters are turned round on the way to the host: a `minhairs` of 10 gives a sparseness
  // of 40, and a `thresh` of 55 gives a level of 200. Raising either one lowers the value the host
  // gets.
  host::strokes(source, result,
                {.same_color = same_color,
                 .pen = same_color ? colour(0) : black,
                 .ground = ground,
                 .sparseness = 50 - number("minhairs"),
                 .maxcurviness = number("maxcurviness"),
                 .level = 255 - number("thresh"),
                 .maxfill = number("maxfill"),
                 .maxend = number("maxend"),
                 .maxgap = number("maxgap")});
  smooth(result, count("smooth"));
  // Runs on the smoothed strokes, in place. A `sigma_s` of 1 or less skips the step.
  if (number("sigma_s") > 1) _details(result, result, number("sigma_s"), detail_range);
}

void strokes() {
  filter_photo(Plan::single_stage, [](Image photo, Image canvas) {
    // Worked out from the whole photo before any tiling. Taken inside the tile function, the mean
    // would differ from tile to tile and the ground would change colour at their borders.
    const Colour ground = flag("autobg") ? Colour{.red = host::meanr(photo),
                                                  .green = host::meang(photo),
                                                  .blue = host::meanb(photo)}
                                         : colour(1);
    whole_or_tiled([&](Image source, Image result) { _strokes(source, result, ground); }, photo,
                   canvas);
  });
}

std::optional<host::OrientType> orienttype() {
  using enum host::OrientType;
  return optional_choice<host::OrientType>("orient", {{"Value", value},
                                                      {"Radius", radius},
                                                      {"Radial", radial},
                                                      {"Flowing", flowing},
                                                      {"Hue", hue},
                                                      {"Adaptive", adaptive}});
}

// Shared by the plain filter and by `_impasto`, which smooths and embosses the dabs afterwards, so
// a change here alters both.
void paint_dabs(Image source, Image result) {
  host::impressionist(source, result,
                      {.preset = choice<host::Brush>("preset", host::brush_names),
                       .size = number("size"),
                       .density = number("density"),
                       .orienttype = orienttype()});
}

void impressionist() { filter_tileable(Plan::two_stage, paint_dabs); }

void _impasto(Image source, Image result) {
  const Stage whole(0.80);
  paint_dabs(source, result);
  {
    // The braces end this stage before the embossing, so it spans the smoothing passes alone.
    const Stage passes(0.80);
    smooth(result, count("iter"));
  }
  host::emboss(result, result, number("emboss_intensity"));
}

void impasto() { filter_tileable(Plan::single_stage, _impasto); }

// Reads `source` only for its size. The picture itself is taken from `result`, which must
// therefore hold it on entry.
void _shockart(Image source, Image result) {
  const Size size = host::size_of(source);
  // Everything up to the last resize works at double size: a 400 by 300 picture is treated at 800
  // by 600. Lengths in pixels below thus count for half as much in the finished picture.
  host::resize(result, result, size * 2);
  host::gradient_norm(result, result, 0, 4);
  invert(result);
  // Works in floats so that the strong sharpening can overshoot the byte range until the two
  // limits cut it back: -500 becomes 0, 900 becomes 235 and 100 stays. The second pass then blurs
  // and sharpens the limited result of the first, which drives the greys further towards the two
  // extremes.
  in_floats(result, FloatRange::to_255, [&] {
    for (int pass = 0; pass < 2; ++pass) {
      host::blur(result, result, 3);
      host::sharpen(result, 8000);
      host::max_f(result, result, 0);
      host::min_f(result, result, 235);
    }
  });
  host::normalize_char(result, result);
  for (int round = 0; round < 2; ++round) {
    // Erosion before dilation removes bright specks smaller than the element, while larger bright
    // shapes grow back to about their old size. The opposite order would fill small dark gaps
    // instead.
    host::erosion(result, result, host::Element::square, 2);
    host::dilation(result, result, host::Element::square, 2);
  }
  host::resize(result, result, size);
  // The maze is grey up to here; the caller gets three channels back.
  host::convert_bw_to_rgb(result, result);
}

void shockart() { filter_tileable(Plan::single_stage, _shockart); }

// Appends 1, 2 and 3 to the stem, so "sprite" loads "sprite1", "sprite2" and "sprite3".
std::array<Image, 3> three_sprites(const std::string& stem) {
  return {host::load_image_alpha(stem + "1"), host::load_image_alpha(stem + "2"),
          host::load_image_alpha(stem + "3")};
}

// The parameters whose names start with `prefix`.
host::StrokeLayer stroke_layer(const std::string& prefix, double sparseness) {
  // With the prefix "l2" this reads "l2thresh", "l2width" and so on. The sparseness comes from the
  // caller, because it is derived from an intensity and, for the fine layer, also depends on a
  // flag.
  return {.thresh = number(prefix + "thresh"),
          .sparseness = sparseness,
          .width = number(prefix + "width"),
          .rot = number(prefix + "rot"),
          .noise = number(prefix + "noise"),
          .color = number(prefix + "color")};
}

// Each step changes the canvas in place and feeds the next, so their order shapes the result:
// relief first, then the overlay, smoothing, colour correction and details. The photo is only
// read, for the overlay.
void finish_painting(Image photo, Image canvas) {
  if (number("emboss_intensity") > 0) host::emboss(canvas, canvas, number("emboss_intensity"));
  if (has("self_compose")) host::blend(photo, canvas, canvas, BlendMode::overlay);
  repeat(count("bilat"), [&] { newbilateral(canvas, canvas, 3, 1); });
  smooth(canvas, count("smooth"));
  if (has("has_clut")) host::clut_correct(canvas, host::load_image("clut"), canvas);
  if (number("sigma_s") > 0) _details(canvas, canvas, number("sigma_s"), detail_range);
}

void sbr() {
  run_frame([] {
    const Stage stage(0.20);
    const Image photo = load_asset(photo_asset).loaded;
    const auto sprites = three_sprites("sprite");
    const auto highlights = three_sprites("hsprite");

    stage.next(0.80);
    // These shares, 0.10, 0.70, 0.10 and 0.10, add up to 1. A further step has to take its share
    // from the others.
    const Stage share(0.10);
    // The canvas starts as the texture at the photo's size, and the strokes are laid on it.
    const Image canvas = fit_texture(host::load_image("res1"), host::size_of(photo));
    share.next(0.70);
    // Sparseness is 50 less the intensity, so a stronger layer is less sparse: an `l1intensity` of
    // 30 gives 20. Without `fine_detail` the fine layer is still passed, with the sparseness of an
    // intensity of 0.
    host::sbr(photo, canvas,
              {.sprites = sprites,
               .highlights = highlights,
               .strokes_per_cell = number("strokes_per_cell"),
               .hintensity = number("hintensity"),
               .fine = stroke_layer("l2", flag("fine_detail") ? 50 - number("l2intensity") : 50),
               .coarse = stroke_layer("l1", 50 - number("l1intensity"))});
    share.next(0.10);
    finish_painting(photo, canvas);
    share.next(0.10);
    save_asset(photo, canvas);
  });
}

// Turns the grey drawing into the photo's colours at the drawing's lightness.
void take_chroma_of(Image photo, Image drawing) {
  // The clone is only a target of the right size, as the converted photo overwrites its content.
  // The photo itself stays as it was, since the caller still needs it for saving.
  const Image coloured = host::clone_image(drawing);
  host::change_color_mode(photo, coloured, host::ColourMode::to_luma_chroma);
  // Replaces channel 0, the luma, with the drawing and leaves the photo's chroma alone. It has to
  // happen between the two conversions, while the channels are split that way.
  host::setTo_channel(coloured, drawing, 0, 0);
  host::change_color_mode(coloured, drawing, host::ColourMode::from_luma_chroma);
}

void bwsbr() {
  run_frame([] {
    const Stage stage(0.20);
    // `drawing` is changed in place from here on, while `photo` keeps its colours for
    // `take_chroma_of` and for saving.
    const auto [drawing, photo] = load_asset(photo_asset);
    const Image sprite = host::load_image_alpha("sprite1");
    const Image table = host::load_image_alpha("bwlut");
    const Image grain = host::load_image_bw("bwtile");

    stage.next(0.80);
    const Stage share(0.10);
    const Size size = host::size_of(photo);
    share.next(0.80);
    host::convert_rgb_to_bw(drawing, drawing);
    // Starts out white because it is multiplied in later: where no stroke falls, white leaves the
    // drawing unchanged.
    const Image hatching = flat_image(size, white);
    host::convert_rgb_to_bw(hatching, hatching);
    // Must run before the lookup table changes the greys that it reads. Both parameters are
    // inverted: a `thresh` of 100 is passed as 150, a `gap` of 20 as 30.
    host::bwsbr(drawing, hatching, sprite, 250 - number("thresh"), 50 - number("gap"));
    host::tile(grain, grain, size, host::Repeat::plain);
    host::apply_lut(drawing, drawing, table);
    host::blend(drawing, grain, drawing, BlendMode::addition);
    host::add_f(drawing, number("brightness_boost"), drawing);
    // Comes after the grain and the brightness boost, so neither of them lightens the hatching
    // strokes.
    host::blend(drawing, hatching, drawing, BlendMode::multiply);
    smooth(drawing, count("smooth"));
    // Either branch leaves a colour image for saving: grey spread over three channels for 0,
    // otherwise the photo's chroma under the drawing's lightness.
    if (equals("keep_color", 0)) {
      host::convert_bw_to_rgb(drawing, drawing);
    } else {
      take_chroma_of(photo, drawing);
    }
    share.next(0.10);
    save_asset(photo, drawing);
  });
}

constexpr Entry entries[] = {
    {"strokes", "a drawing in hair-fine pen curves", strokes},
    {"sbr", "an oil painting in coarse and fine brush strokes on canvas", sbr},
    {"bwsbr", "a cross-hatched pencil drawing", bwsbr},
    {"impressionist", "dabs of broken colour; presets: Dab, Bristle, Knife, Chalk", impressionist},
    {"impasto", "thick paint that stands out in relief", impasto},
    {"shockart", "an abstract maze of ink, grown from the photo's edges", shockart},
};

}  // namespace

Family brushwork_family() { return {"brushwork", entries}; }

}  // namespace quorle::filters
