// The photo in one ink: printed, engraved or drawn.
#include "filters/coarse_prints.h"
#include "filters/families.h"
#include "filters/smoothing.h"
#include "host/hand_drawing.h"
#include "host/print.h"
#include "runtime/recipe.h"

namespace quorle::filters {
namespace {

host::Engraving engraving_in(Colour colour) {
  // Items in braces are evaluated from left to right, so the parameters are read in the order
  // written here, which plain function arguments would not guarantee.
  return {colour, number("length1"), number("length2"), number("angle"), number("displacev")};
}

// Engraves the source in black and white and lays it over its own engraving.
void _etching(Image source, Image destination, double length1, double length2, double angle,
              double displacev, BlendMode mode) {
  // The engraving is written to the destination first and the source then blended over it, so the
  // source must be a different image, or its colours would be gone by the second step.
  host::color_stomp(source, destination, {white, length1, length2, angle, displacev});
  host::blend(source, destination, destination, mode);
}

void etch(Image source, Image destination) {
  // The colour is fixed to white because the engraving serves as a black and white base; the hues
  // return with the source in the blend.
  const host::Engraving lines = engraving_in(white);
  _etching(source, destination, lines.length1, lines.length2, lines.angle, lines.displacev,
           blend_mode("mode"));
}

void etching() { filter_photo(etch); }

void etching_watercolor() {
  filter_photo([](Image photo, Image result) {
    // The wash gets an image of its own, since etch needs it twice: as the picture to engrave and
    // as the colour laid over the lines.
    const Image washed = host::clone_image(photo);
    newbilateral(result, washed, number("intensity"), 2);
    etch(washed, result);
    host::brightness_contrast(result, 1.1, -10);
  });
}

void color_stomp() {
  filter_photo(
      [](Image photo, Image result) { host::color_stomp(photo, result, engraving_in(colour(0))); });
}

void newsprint() { filter_photo(halftone); }

void matrixprinter() {
  filter_photo([](Image photo, Image result) {
    // Colour 0 is the ink and colour 1 the paper. The two sides of a cell go through `positive`,
    // unlike the spacing and the thickness.
    host::matrixprinter(photo, result,
                        {.max_thickness = number("max_thickness"),
                         .cell = {positive("w"), positive("h")},
                         .spacing = number("spacing"),
                         .ink = colour(0),
                         .paper = colour(1)});
  });
}

void monochrome() {
  filter_photo([](Image, Image result) {
    host::convert_rgb_to_bw(result, result);
    // Dithering needs both the parameter and a host that offers the Atkinson method. Where either
    // is missing the picture gets the hard cut, even if `floyd` was asked for, and contrast and
    // brightness are not applied.
    const bool dithering = has("dither_algo") && host::offers(host::Optional::dither_atkinson);
    if (dithering) host::brightness_contrast(result, number("contrast"), number("brightness"));
    if (dithering && is("dither_algo", "atkinson")) {
      host::dither_atkinson(result, result, number("thresh"));
    } else if (dithering && is("dither_algo", "floyd")) {
      host::dither(result, result, number("thresh"));
    } else {
      // An algorithm name other than the two above also ends here, but with contrast and
      // brightness already applied.
      host::threshold(result, result, host::Threshold::binary, number("thresh"));
    }
    // The branches leave a single channel of black and white, and this restores the three of an
    // ordinary picture.
    host::convert_bw_to_rgb(result, result);
  });
}

void threshold() {
  filter_photo([](Image photo, Image result) {
    // The number is held to 0 to 4 before it becomes an enumerator, and the cast to int drops any
    // fraction, so 2.7 selects type 2.
    const auto type = static_cast<int>(number_within("threshold_type", 0, 4));
    host::threshold(photo, result, static_cast<host::Threshold>(type), number("threshold_value"));
  });
}

void dither() {
  filter_photo([](Image photo, Image result) { host::dither(photo, result, number("scale")); });
}

void sketch_bw() {
  filter_photo([](Image photo, Image result) {
    // Reading `size` into a variable first settles the order of the two lookups, which the
    // arguments of one call would leave open.
    const double size = number("size");
    host::sketch_bw(photo, result, size, number("amplitude"));
  });
}

void houghsketch() {
  filter_photo(Plan::no_load_stage, [](Image photo, Image result) {
    // The paper colour must cover the result first, as the lines are drawn on top of it; otherwise
    // the photo would show between them.
    host::fill(result, colour(1));
    host::houghsketch(photo, result,
                      {number("minthresh"), number("maxthresh"), number("thickness"), colour(0)});
  });
}

// The first entry has a name and a description but no function, unlike the others.
constexpr Entry entries[] = {
    {"_etching", "lays a picture over its own engraving"},
    {"etching", "the photo's colours over engraved lines", etching},
    {"etching_watercolor", "a watercolour wash over engraved lines", etching_watercolor},
    {"color_stomp", "a banknote engraving in one colour", color_stomp},
    {"newsprint", "a halftone screen in two colours", newsprint},
    {"matrixprinter", "the rows of dots of a needle printer", matrixprinter},
    {"monochrome", "black and white dots, or a hard cut between the two", monochrome},
    {"threshold", "black or white, by a grey level", threshold},
    {"dither", "tones as scattered black and white dots", dither},
    {"sketch_bw", "a pencil drawing, hatched along the form", sketch_bw},
    {"houghsketch", "a drawing in straight construction lines", houghsketch},
};

}  // namespace

Family prints_family() { return {"prints", entries}; }

}  // namespace quorle::filters
