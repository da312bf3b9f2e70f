/*
 * Runs a fixed chain of image steps on a copy of the source, steered by settings read from
 * parameters. finishing_parameters gathers most settings once, so that _quorle_post_proc can run
 * on many tiles with the same ones; its steps still read post_deblur_thick, clut_val and
 * brightness_val themselves. The helpers change their image in place, and some choose between an
 * optional host function and a fallback. The base is smoothed apart from the image and meets it in
 * recombine, after the colour changes and before the tone. The entries at the end try single steps
 * or the whole chain on the photo.
 */
#include "pipeline/finishing.h"

#include <algorithm>
#include <cmath>

#include "host/denoise.h"
#include "host/sharpen.h"
#include "host/tone.h"
#include "pipeline/families.h"
#include "pipeline/mixing.h"

namespace quorle::pipeline {
namespace {

using host::Optional;

// Absence stays an empty value instead of becoming 0, which leaves it to needed to reject it once
// the step runs.
std::optional<int> optional_count(std::string_view name) {
  return has(name) ? std::optional(count(name)) : std::nullopt;
}

// A setting that may be absent as long as its step does not run.
int needed(std::optional<int> setting, std::string_view name) {
  // This relies on reject not returning, since the next line dereferences the optional.
  if (!setting) reject(name, "is missing");
  return *setting;
}

// The strength also counts the passes, so it must be one that `count` accepts.
double sharpening_strength(std::string_view name) {
  count(name);
  return number(name);
}

void sharpen_in_passes(Image image, double strength) {
  // A strength of 2 gives two passes, each a median and then a sharpening by 200. A strength of 5
  // gives five passes, but the amount stops at 300. At 1 there is a single pass by 100 without the
  // median.
  for (int pass = 1; pass <= strength; ++pass) {
    if (strength > 1) host::median(image, image, 3);
    host::cimg_sharpen(image, image, 100 * std::min(strength, 3.0));
  }
}

void sharpen_output(Image image, const Finishing& settings) {
  if (settings.deblur_thick <= 0) return;
  if (host::offers(Optional::cimg_sharpen)) return sharpen_in_passes(image, settings.deblur_thick);
  // Only this fallback needs deblur_int, so a missing one is rejected just when sharpening is on
  // and the host lacks cimg_sharpen.
  host::deblur(image, image,
               {.amplitude = settings.deblur_thick,
                .iterations = needed(settings.deblur_int, "deblur_int")});
}

void final_deblur(Image image, const Finishing& settings) {
  const double amplitude = number_or("post_deblur_thick", 0);
  if (amplitude <= 0) return;
  host::deblur(
      image, image,
      {.amplitude = amplitude, .iterations = needed(settings.post_deblur_int, "post_deblur_int")});
}

// The work takes no argument: it must capture the same image and change it in place, because the
// conversion back reads that image.
template <typename Work>
void in_hsv(Image image, const Work& work) {
  host::change_color_mode(image, image, host::ColourMode::to_hsv);
  work();
  host::change_color_mode(image, image, host::ColourMode::from_hsv);
}

// The offset must lie between 0 and the largest step of turn_hue. The whole layer is added, so its
// other channels have to be 0 for saturation and value to stay as they are.
void add_hue_layer(Image hsv, double offset) {
  const ImageScope temporaries;
  const Image layer = host::create_image(host::size_of(hsv));
  const Image level = host::clone_image(layer);
  host::setTo(level, offset);
  host::setTo_channel(layer, level, host::hue_channel, host::hue_channel);
  host::add(hsv, layer, hsv);
}

void turn_hue(Image image, double offset) {
  if (host::offers(Optional::add_f_channel))
    return in_hsv(image, [&] { host::add_f_channel(image, host::hue_channel, offset, image); });

  // An 8-bit layer cannot be negative and a sum stops at 255, so the turn goes forwards only, in
  // steps that fit above the highest hue.
  constexpr double full_turn = 180;
  constexpr double largest_step = 255 - full_turn;
  // The double fmod brings any offset into 0 up to 180: -30 becomes 150, which is turned in two
  // steps of 75, and 360 becomes 0, which runs no step. Each step converts to HSV and back on its
  // own, so that the hue is within its range again before the next addition.
  for (double rest = std::fmod(std::fmod(offset, full_turn) + full_turn, full_turn); rest > 0;
       rest -= largest_step) {
    in_hsv(image, [&] { add_hue_layer(image, std::min(rest, largest_step)); });
  }
}

void adjust_colours(Image image, const Finishing& settings) {
  if (settings.desaturate) desaturate(image);
  // An absent saturation counts as 1 and skips the branch, so the dereference has a value. A
  // saturation of 0 is a real setting and does run.
  if (settings.saturation.value_or(1) != 1)
    in_floats(image, FloatRange::to_255, [&] { scale_saturation(image, *settings.saturation); });
  if (settings.hue_val != 0) turn_hue(image, settings.hue_val);
  // Apart from "Original", which means no correction, the setting's text is itself the name of the
  // image to load.
  if (has("clut_val") && !is("clut_val", "Original")) {
    host::clut_correct(image, host::load_image(text("clut_val")), image);
    if (is("clut_val", "Cold")) host::convert_bw_to_rgb(image, image);
  }
}

void recombine(Image image, Image base, const Finishing& settings) {
  if (settings.mode) host::blend(image, base, image, *settings.mode);
  const double weight = settings.alpha_blend_val;
  // The base lies on top with the remaining opacity: a weight of 0.7 gives 0.3 x base + 0.7 x
  // image, where the image already includes the blend above. Weights of 0 and 1 both leave the
  // image alone, so 0 does not mean the base by itself.
  if (weight > 0 && weight < 1) lay_translucent(base, 1 - weight, image, image);
}

void adjust_tone(Image image, const Finishing& settings) {
  const auto brightness = optional_number("brightness_val");
  if (host::offers(Optional::bright_contr_gamma)) {
    // This call is made even when no tone setting is given. An absent contrast counts as 1 and
    // becomes (1 - 0.9) x 40 = 4, while 1.2 becomes 12; a brightness of 20 becomes 11.
    return host::bright_contr_gamma(image, image,
                                    {.brightness = brightness.value_or(0) * 0.55,
                                     .contrast = (settings.contrast_val.value_or(1) - 0.9) * 40,
                                     .gamma = settings.gamma_val});
  }
  if (brightness) host::brightness_contrast(image, 1.0, *brightness);
  if (settings.contrast_val) host::brightness_contrast(image, *settings.contrast_val, 0);
}

}  // namespace

Finishing finishing_parameters() {
  // "None" is treated like an absent mode, so blend_mode is not asked to read it. Further down,
  // desaturate is on as soon as its parameter is present, whatever it holds.
  const bool composed = has("mode") && !is("mode", "None");
  return {.deblur_int = optional_count("deblur_int"),
          .deblur_thick = sharpening_strength("deblur_thick"),
          .blur_int = number("blur_int"),
          .mode = composed ? std::optional(blend_mode("mode")) : std::nullopt,
          .normalize_local_int = number("normalize_local_int"),
          .post_blur_int = number("post_blur_int"),
          .post_deblur_int = optional_count("post_deblur_int"),
          .smooth = count("smooth"),
          .post_smooth = count("post_smooth"),
          .orig_smooth = count("orig_smooth"),
          .bilateral_intensity = count("bilateral_intensity"),
          .bilateral_intensity_orig = count("bilateral_intensity_orig"),
          .desaturate = has("desaturate"),
          .saturation = optional_number("saturation"),
          .alpha_blend_val = number_or("alpha_blend_val", 0),
          .hue_val = number_or("hue_val", 0),
          .median_val = number_or("median_val", 0),
          .gamma_val = number_or("gamma_val", 0),
          .contrast_val = optional_number("contrast_val")};
}

void _quorle_post_proc(Image source, Image result, Image origsource,
                       std::optional<Image> source_pre, const Finishing& settings) {
  const Stage whole(1.0);
  const ImageScope temporaries;
  // The steps below work in place, so the copy keeps the caller's source unchanged; result is
  // written only by the last line.
  const Image image = host::clone_image(source);
  if (settings.median_val > 0 && host::offers(Optional::median))
    host::nlmeans(image, image, 2 * settings.median_val - 1);

  const Stage stage(0.1 * settings.bilateral_intensity);
  bilateral_passes(image, settings.bilateral_intensity);

  stage.next(0.2);
  blur_along_curves(image, image, settings.blur_int);
  smooth(image, settings.smooth);

  stage.next(0.1);
  if (settings.normalize_local_int > 0) {
    host::normalize_local(image, image,
                          {.amplitude = settings.normalize_local_int,
                           .radius = 10,
                           .neighbourhood_smoothness = 5,
                           .average_smoothness = 20});
  }

  stage.next(0.1);
  sharpen_output(image, settings);

  stage.next(0.1);
  // The photo is cloned because the base is smoothed in place, and post_process still uses its
  // photo after the chain for masks and views.
  const Image base = source_pre ? under_tile(*source_pre) : host::clone_image(origsource);
  smooth(base, settings.orig_smooth);
  bilateral_passes(base, settings.bilateral_intensity_orig);

  stage.next(0.1);
  blur_along_curves(image, image, settings.post_blur_int);
  smooth(image, settings.post_smooth);

  stage.next(0.1);
  final_deblur(image, settings);
  adjust_colours(image, settings);
  // The order matters: the colour changes touch the output alone, while the tone step acts on its
  // mixture with the base. Nothing reads the base after this call, so it can be released before
  // the tone step.
  recombine(image, base, settings);
  host::del_image(base);
  adjust_tone(image, settings);
  host::copyTo(image, result, rect_of(host::size_of(source)), {0, 0});
}

namespace {

void deblur_test() {
  const Stage whole(1.0);
  const auto [result, photo] = load_asset(photo_asset);
  host::deblur(photo, result, {.amplitude = number("intensity"), .iterations = 10});
  save_asset(photo, result);
}

void cimg_sharpen_test() {
  const Stage whole(1.0);
  const auto [result, photo] = load_asset(photo_asset);
  // Only result is passed, as the passes work in place, so it must hold the photo's pixels
  // already.
  sharpen_in_passes(result, sharpening_strength("intensity"));
  save_asset(photo, result);
}

// With every number at 0, saturation and contrast among them, the picture comes out grey and flat.
void test_quorle_split_fun() {
  // Saturation and contrast are set to 0 explicitly, because left empty they would switch their
  // steps off. The mode stays empty, so nothing is blended with the base.
  const Finishing zeros{.deblur_int = 0,
                        .post_deblur_int = 0,
                        .desaturate = true,
                        .saturation = 0,
                        .contrast_val = 0};
  const auto [untouched, photo] = load_asset(photo_asset);
  const Image result = host::create_image(host::size_of(photo));
  quorle_split_fun(
      [&](Image tile, Image finished, Image base) {
        _quorle_post_proc(tile, finished, base, std::nullopt, zeros);
      },
      photo, host::size_of(photo), Tiles::separate, result, untouched);
  host::save_image(result, result_asset);
}

constexpr Entry entries[] = {
    {"deblur_test", "tries the finishing chain's deblur on the photo", deblur_test},
    {"cimg_sharpen_test", "tries the finishing chain's sharpening on the photo", cimg_sharpen_test},
    {"test_quorle_split_fun", "tries the finishing chain tile by tile, with every setting at 0",
     test_quorle_split_fun},
};

}  // namespace

Family finishing_family() { return {"finishing", entries}; }

}  // namespace quorle::pipeline
