// Drawings made of the photo's edges, and their plain relative, the grey picture.
#include "filters/pencil.h"

#include "filters/families.h"
#include "host/edges.h"
#include "host/sharpen.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

// Bright edges on black, in three channels.
void trace_edges(Image source, Image edges) {
  host::gradient_norm(source, edges, number("blur"), number("scale"));
  host::convert_bw_to_rgb(edges, edges);
}

void _gradient_norm(Image source, Image result) {
  const Stage stage(0.4);
  trace_edges(source, result);
  if (!equals("border", 1)) host::brightness_contrast(result, number("border"), 0);
  // The colour is added before the inversion, so the ground ends in its complement: (40, 0, 0) on
  // black becomes (215, 255, 255). White edges cannot get brighter and turn into black lines.
  if (flag("colortrace")) colour_layer(result, colour(0), BlendMode::addition);
  stage.next(0.6);
  invert(result);
  // The copy is what may lose its colour here; the source belongs to the caller and stays as it
  // is.
  const Image top = host::clone_image(source);
  if (flag("desaturate")) desaturate(top);
  host::blend(top, result, result, blend_mode("mode"));
}

// A lookup table that darkens every tone but black, the middle ones most.
Image darkening_curve() {
  const Image curve = host::create_image(host::lut_size);
  for (int i = 0; i < 256; ++i) {
    // Each call fills a single entry. The sum of the two parabolas is 0 at 0, about 72 at 128 and
    // about 254 at 255, so mid-tones lose far more than the ends.
    host::fill_lut(curve, grey(-0.0083 * i * (i - 255) + 0.0117 * i * (i - 170)), i, i);
  }
  return curve;
}

// The paper over the whole picture, and its mirror image, whose grain crosses it.
struct Papers {
  Image plain;
  Image mirrored;
};

Papers lay_paper(Size size) {
  const Image plain = load_repeated("res1", size);
  // The clone gives the flip a destination of its own, since both papers are needed side by side.
  const Image mirrored = host::clone_image(plain);
  host::flip(plain, mirrored, host::Flip::left_right);
  return {plain, mirrored};
}

// Each pass rubs the paper's grain into what is darker than its level, so the shadows get the most.
void shade(Image source, Image result, Image tones, Papers papers, Image curve, bool in_colour) {
  constexpr double first_level = 220;
  constexpr double last_level = 80;
  const int passes = count("iters");
  const Image layer = host::clone_image(tones);
  int pass = 0;
  repeat(passes, [&] {
    // With 7 iterations the step is 140 / 7 = 20 and the levels run 200, 180 and so on to 80; the
    // last one is 80 for any whole number of passes. A tone of 90 lies below six of them and is
    // shaded six times, one of 190 just once. With no iterations the lambda does not run, so
    // nothing is divided by zero.
    const double step = (first_level - last_level) / number("iters");
    host::threshold(tones, layer, host::Threshold::binary, first_level - ++pass * step);
    // White parts of the layer take the photo's colours and black parts stay black.
    if (in_colour) host::blend(source, layer, layer, BlendMode::multiply);
    // The counter was already raised in the threshold call, so it starts at 1 here. Passes 6, 8,
    // 10 and so on use the plain paper and the others the mirrored one.
    const Image paper = pass > 5 && pass % 2 == 0 ? papers.plain : papers.mirrored;
    host::blend(paper, layer, layer, blend_mode("mode"));
    host::apply_lut(layer, layer, curve);
    // The result gathers the passes by multiplying, so every layer can darken it but none can
    // lighten it again.
    host::blend(layer, result, result, BlendMode::multiply);
  });
}

void outline(Image source, Image result, Image curve) {
  const Image edges = host::clone_image(source);
  trace_edges(source, edges);
  invert(edges);
  // This lays the colour over the shaded drawing, before the edges are multiplied in; the edges
  // get theirs separately below.
  if (flag("colortrace")) colour_layer(result, colour(0), blend_mode("mode"));
  // The parameter may be absent, in which case the edges keep their strength. Repeating the curve
  // deepens them quickly: 128 becomes 72 after one round and about 27 after two.
  const int darkenings = has("gn_intensity") ? count("gn_intensity") : 0;
  for (int i = 0; i < darkenings; ++i) host::apply_lut(edges, edges, curve);
  if (flag("colortrace")) colour_layer(edges, colour(0), BlendMode::overlay);
  host::blend(edges, result, result, BlendMode::multiply);
}

void _sketch(Image source, Image result) {
  const Stage stage(0.4);
  const bool in_colour = number("desaturate") != 1;
  const Papers papers = lay_paper(host::size_of(result));
  const Image tones = host::clone_image(source);
  host::convert_rgb_to_bw(tones, tones);
  if (!in_colour) {
    // The papers and the result must match the grey tones they are blended with, so all of them
    // change together.
    for (const Image image : {papers.plain, papers.mirrored, result}) {
      host::convert_rgb_to_bw(image, image);
    }
  }
  stage.next(0.6);
  const Stage part(0.2);
  // The sheet starts out black, so adding the paper gives the bare paper on which the shading then
  // darkens.
  host::blend(papers.plain, result, result, BlendMode::addition);
  const Image curve = darkening_curve();
  part.next(0.8);
  shade(source, result, tones, papers, curve, in_colour);
  // The edges come in three channels, so the drawing is brought back to three before they are laid
  // on.
  host::convert_bw_to_rgb(result, result);
  outline(source, result, curve);
}

void boost_contrast(Image image) {
  if (flag("boost")) host::normalize_local(image, image, {3, 25, 0.04, 0.02, 1, 0, 255});
}

void _stylize(Image source, Image result) {
  host::stylize(source, result, number("sigma_s"), number("sigma_r"));
  boost_contrast(result);
}

void gradient_norm() { filter_tileable(Plan::single_stage, _gradient_norm); }

void sketch() {
  filter_photo(Plan::single_stage, [](Image photo, Image result) {
    // The result has to be black before any tile is drawn, because _sketch adds the paper to what
    // it finds there.
    host::setTo(result, 0);
    whole_or_tiled(_sketch, photo, result);
  });
}

void pencilsketch() { filter_tileable(Plan::two_stage, _pencilsketch); }

void stylize() { filter_tileable(Plan::two_stage, _stylize); }

void togray() { filter_photo(Plan::single_stage, host::togray); }

constexpr Entry entries[] = {
    {"gradient_norm", "dark outlines under the photo", gradient_norm},
    {"sketch", "pencil shading and outlines on grainy paper", sketch},
    {"pencilsketch", "a pencil drawing, in graphite or in colour", pencilsketch},
    {"stylize", "flat watercolour with dark edges", stylize},
    {"togray", "the photo in grey", togray},
};

}  // namespace

void _pencilsketch(Image source, Image result) {
  // The header declares this function, so it stands outside the unnamed namespace, while the
  // helper it calls can stay inside. Any value of `bw` other than 0 selects the graphite version.
  host::pencilsketch(source, result,
                     {.sigma_s = number("sigma_s"),
                      .sigma_r = number("sigma_r"),
                      .shade_factor = number("shade_factor"),
                      .bw = number("bw") != 0});
  boost_contrast(result);
}

Family pencil_family() { return {"pencil", entries}; }

}  // namespace quorle::filters
