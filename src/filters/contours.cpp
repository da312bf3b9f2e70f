// The photo's contours, drawn on a chosen background by nine kinds of hand.
#include "host/contours.h"

#include <functional>
#include <string>

#include "filters/families.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

// Draws the photo's contours on the canvas with the pen.
using Renderer = std::function<void(Image photo, Image canvas, host::ContourPen pen)>;

Image textured(std::string_view texture, Size size) {
  return fit_texture(host::load_image(texture), size);
}

// Colour triple 0, which the flat background uses alone, is the far end of the ramp here; the ramp
// starts from triple 2.
Image gradient(Size size, host::Ramp direction) {
  const Image canvas = host::create_image(size);
  host::fill_gradient(canvas, colour(2), colour(0), direction);
  return canvas;
}

// Gives the canvas that the pen then draws on. Four choices return from the switch; only `Input`
// breaks out of it, to reach the code below that starts from the photo itself.
Image background_canvas(Image photo, std::string_view texture) {
  enum class Background { flat, input, horizontal, vertical, textured };
  const Size size = host::size_of(photo);
  switch (choice<Background>("background", {{"Color", Background::flat},
                                            {"Input", Background::input},
                                            {"HGradient", Background::horizontal},
                                            {"VGradient", Background::vertical},
                                            {"Texture", Background::textured}})) {
    case Background::flat: return flat_image(size, colour(0));
    case Background::horizontal: return gradient(size, host::Ramp::rightwards);
    case Background::vertical: return gradient(size, host::Ramp::downwards);
    case Background::textured: return textured(texture, size);
    case Background::input: break;
  }
  // Draws on a clone, because the renderer reads the photo again while it writes to the canvas,
  // and both the glow pass and the final save still need the photo unchanged.
  const Image canvas = host::clone_image(photo);
  if (number("bg_blur_intensity") > 0) host::blur(canvas, canvas, number("bg_blur_intensity"));
  return canvas;
}

// Any `pen` other than `Random` and `Color` takes its colours from the photo.
host::PenMode pen_mode() {
  if (is("pen", "Random")) return host::PenMode::random_colours;
  return is("pen", "Color") ? host::PenMode::pen_colour : host::PenMode::photo_colour;
}

// The same drawing with a thicker pen, blurred, under the canvas in `mode`.
void glow_pass(const Renderer& draw, Image photo, Image canvas, host::ContourPen pen) {
  // A blur of zero or less switches the glow off, and then neither `blur_amplitude` nor `mode` is
  // read.
  if (number("blur_intensity") <= 0) return;
  const ImageScope temporaries;
  const Image glow = host::create_image(host::size_of(photo));
  // The pen came in by value, so the caller's pen keeps its thickness. A thickness of 2 with an
  // amplitude of 3 draws the glow 6 thick.
  pen.thickness *= number("blur_amplitude");
  // Repeats the whole drawing from the photo instead of blurring the canvas, so the background
  // takes no part in the glow.
  draw(photo, glow, pen);
  host::blur(glow, glow, number("blur_intensity"));
  host::blend(canvas, glow, canvas, blend_mode("mode"));
}

// What sets a member of the family apart, besides its renderer.
struct Variant {
  std::string_view texture = "res1";
  bool glows = true;
  // Always on the texture and in the pen's colour, whatever `background` and `pen` say.
  bool plain = false;
};

// `prepare` runs in the load stage; it loads the sprites and gives the renderer.
void draw_on_background(const std::function<Renderer()>& prepare, Variant variant = {}) {
  // Shared frame for the whole family: load, make the canvas, draw, glow, save. A member supplies
  // only its renderer and a Variant. The renderer may be called twice, once for the canvas and
  // once for the glow, so it must not use up what it captured.
  run_frame([&] {
    const Stage stage(0.10);
    const Image photo = load_asset(photo_asset).loaded;
    // Settings that `prepare` reads, such as the number of sprites, are checked here, before a
    // canvas is made or a line drawn.
    const Renderer draw = prepare();

    stage.next(0.80);
    const host::PenMode mode = variant.plain ? host::PenMode::pen_colour : pen_mode();
    // The level runs against `thresh`: 55 gives level 200, and a higher `thresh` gives a darker
    // level. Colour triple 1 is read only when the pen uses it; the other modes get black to fill
    // the field.
    const host::ContourPen pen{.level = 255 - number("thresh"),
                               .thickness = number("thickness"),
                               .colour = mode == host::PenMode::pen_colour ? colour(1) : black,
                               .mode = mode};
    const Image canvas = variant.plain ? textured(variant.texture, host::size_of(photo))
                                       : background_canvas(photo, variant.texture);
    draw(photo, canvas, pen);
    // Comes after the main drawing, because the glow is blended with the finished canvas and the
    // blend replaces that canvas.
    if (variant.glows) glow_pass(draw, photo, canvas, pen);

    stage.next(0.10);
    save_asset(photo, canvas);
  });
}

// A renderer that hands its own arguments to the primitive after the pen.
template <typename Primitive, typename... Arguments>
Renderer with_arguments(Primitive primitive, Arguments... arguments) {
  // Captures by value, since `prepare` has returned, and its locals are gone, by the time the
  // renderer runs.
  return [=](Image photo, Image canvas, host::ContourPen pen) {
    primitive(photo, canvas, pen, arguments...);
  };
}

// Takes `gap` as an argument because the callers turn the setting in different ways: curves and
// traces use it as it is, while the straight and sprite lines subtract it from 257 or 256. The
// other fields are read the same way for all of them.
host::ContourStrokes stroke_parameters(double gap) {
  return {.iters = number("iters"),
          .gap = gap,
          .segments = number("segments"),
          .noise = number("noise"),
          .minstroke = number("minstroke"),
          .grade = number("grade")};
}

Image numbered_sprite(int index) {
  return host::load_image_alpha("sprite" + std::to_string(index));
}

host::SpriteChain sprite_chain() {
  // The cast drops a fraction, so the next line compares the whole number with the setting: 2.5
  // becomes 2, differs from 2.5 and is rejected. The range also keeps the loop below inside the
  // chain's slots.
  const int sprites = static_cast<int>(number_within("numsprites", 1, 5));
  if (!equals("numsprites", sprites)) reject("numsprites", "must be 1, 2, 3, 4 or 5");
  const double zoom = positive("zoom");
  host::SpriteChain chain{.overlap = number("overlap")};
  // Puts the first sprite in every slot, so none is left empty when fewer are chosen. With
  // `numsprites` at 3, slots 0 to 2 end with sprites 1 to 3 and the later slots repeat sprite 1.
  chain.sprites.fill(scaled_copy(numbered_sprite(1), zoom));
  for (int slot = 1; slot < sprites; ++slot) {
    chain.sprites[slot] = scaled_copy(numbered_sprite(slot + 1), zoom);
  }
  return chain;
}

// A solid square in the pen's colour, 7 pixels a side for each unit of `thickness`. It gets an
// alpha channel at the end, as the loaded sprites have one.
Image square_pin() {
  const Size size = Size{7, 7} * positive("thickness");
  const Image pin = host::create_image(size);
  host::draw_rect(pin, rect_of(size), colour(1));
  host::convert_rgb_to_rgba(pin, pin);
  return pin;
}

// Cuts a disc out of a flat square through its alpha channel. At a thickness of 2 the square is 40
// pixels wide and the disc has its centre at 20, 20 and a radius of 10, so it spans half the width
// and a clear margin surrounds it.
Image round_pin() {
  const double thickness = positive("thickness");
  const Size size = Size{20, 20} * thickness;
  const Image pin = flat_image(size, colour(1));
  // The alpha channel must exist before the multiplication below can write to it.
  host::convert_rgb_to_rgba(pin, pin);
  const Image disc = host::create_image(size);
  // The disc serves as a factor for alpha, so it is drawn at level 1 and not at full white: alpha
  // is kept inside it and falls to zero outside.
  host::draw_circle(disc, {10 * thickness, 10 * thickness}, 5 * thickness, grey(1));
  host::convert_rgb_to_bw(disc, disc);
  host::multiply_channel_char(pin, host::alpha_channel, disc, pin);
  return pin;
}

// The table holds functions, and the call at the end runs the chosen one alone. A drawn pin
// therefore loads no sprite, and the numbered sprites that were not chosen are not loaded either.
Image chosen_pin() {
  return choice<Image (*)()>("pin_enum", {{"choice1", [] { return numbered_sprite(1); }},
                                          {"choice2", [] { return numbered_sprite(2); }},
                                          {"choice3", [] { return numbered_sprite(3); }},
                                          {"Square", square_pin},
                                          {"Circle", round_pin}})();
}

// The pin is fixed when the renderer is made, but the thread settings are read each time it draws.
// The string and nail filters share this and differ in the pin they pass.
Renderer threads_between(Image pin) {
  return [pin](Image photo, Image canvas, host::ContourPen pen) {
    host::draw_contours_string(
        photo, canvas, pin, pen,
        {.iters = number("iters"), .gap = number("gap"), .noise = number("noise")});
  };
}

// Whatever is neither `Circle` nor `Square` becomes a triangle.
host::BeadShape bead_shape() {
  if (is("shape_enum", "Circle")) return host::BeadShape::circle;
  return is("shape_enum", "Square") ? host::BeadShape::square : host::BeadShape::triangle;
}

void draw_contours() {
  draw_on_background([] { return Renderer(host::draw_contours); });
}

// Density is turned into spacing: 100 puts the beads 1 apart, 1 puts them 100 apart. The fill
// field carries the choice in its sign, negative for filled beads.
void draw_contours_shape() {
  draw_on_background([] {
    return with_arguments(host::draw_contours_shape,
                          host::Beads{.spacing = 101 - number("density"),
                                      .shape = bead_shape(),
                                      .fill = flag("filled") ? -1.0 : 1.0});
  });
}

void draw_contours_bezier() {
  draw_on_background(
      [] { return with_arguments(host::draw_contours_bezier, stroke_parameters(number("gap"))); });
}

void draw_contours_trace() {
  draw_on_background(
      [] { return with_arguments(host::draw_contours_trace, stroke_parameters(number("gap"))); });
}

// Here a larger `gap` setting means a smaller gap for the host: 200 is passed as 57. The bezier
// and trace filters pass the setting unturned.
void draw_contours_poly() {
  draw_on_background([] {
    return with_arguments(host::draw_contours_poly, stroke_parameters(257 - number("gap")));
  });
}

// Sprites are drawn without a glow, so the blur and `mode` settings of the glow have no effect
// here. The gap is turned round from 256, one less than for the plain straight lines.
void draw_contours_poly_png() {
  const auto prepare = [] {
    const host::SpriteChain chain = sprite_chain();
    return with_arguments(host::draw_contours_poly_png, stroke_parameters(256 - number("gap")),
                          chain);
  };
  draw_on_background(prepare, {.glows = false});
}

// Works like the sprite garlands, with the same chain, gap and lack of glow, and adds the cut line
// as one more argument after the chain.
void draw_contours_cuthere() {
  const auto prepare = [] {
    const host::SpriteChain chain = sprite_chain();
    const host::CutLine cut{.showchance = number("showchance"), .line_dash = number("line_dash")};
    return with_arguments(host::draw_contours_cuthere, stroke_parameters(256 - number("gap")),
                          chain, cut);
  };
  draw_on_background(prepare, {.glows = false});
}

// `zoom` applies to the drawn pins too, on top of `thickness`: a square pin with a thickness of 2
// and a zoom of 1.5 ends 21 pixels wide.
void draw_contours_string() {
  const auto prepare = [] { return threads_between(scaled_copy(chosen_pin(), positive("zoom"))); };
  draw_on_background(prepare, {.texture = "bg"});
}

// The nail is always the first sprite at its own size; `zoom` and `pin_enum` are not read. The
// glow still applies, since only `plain` and the texture are changed.
void draw_contours_nails() {
  draw_on_background([] { return threads_between(numbered_sprite(1)); },
                     {.texture = "bg", .plain = true});
}

constexpr Entry entries[] = {
    {"draw_contours", "the contours at a grey level, as lines that can glow", draw_contours},
    {"draw_contours_shape", "the contours as strings of beads", draw_contours_shape},
    {"draw_contours_bezier", "the contours as loose, sweeping curves", draw_contours_bezier},
    {"draw_contours_poly", "the contours as ruled straight lines", draw_contours_poly},
    {"draw_contours_trace", "the contours traced with a broad nib", draw_contours_trace},
    {"draw_contours_poly_png", "the contours as garlands of sprites", draw_contours_poly_png},
    {"draw_contours_cuthere", "the contours as dashed lines to cut along", draw_contours_cuthere},
    {"draw_contours_string", "threads stretched between pins on the contours",
     draw_contours_string},
    {"draw_contours_nails", "string art with nails on a board", draw_contours_nails},
};

}  // namespace

Family contours_family() { return {"contours", entries}; }

}  // namespace quorle::filters
