/*
 * Turns an image into a painting by combining local contrast with repeated edge-following
 * smoothing. The older filter works on one image and puts the contrast before or after the
 * smoothing, depending on what the host offers. The newer one shapes its passes with a tool and
 * can blend the source back in. Both are run on the photo, whole or in tiles, through the shared
 * photo filter.
 */
#include "runtime/painting.h"

#include "runtime/families.h"
#include "runtime/recipe.h"

namespace quorle {

host::Diffusion diffusion_parameters() {
  // Returning early keeps `rho`, `sigma` and `dt` from being required when no pass will use them.
  if (count("iter") == 0) return {};
  return {.rho = number("rho"), .sigma = number("sigma"), .dt = number("dt")};
}

host::LocalContrast local_contrast_parameters() {
  return {number("p1"), number("p2"), number("p3"), number("p4"),
          number("p5"), number("p6"), number("p7")};
}

void _painting_filter(Image image, host::Diffusion diffusion) {
  const Stage whole(0.80);
  // Decides both the routine and the order, so contrast is applied once. If the host has the
  // painting version, it runs before the smoothing and reads only `p1` to `p3`; otherwise the
  // general one runs last and needs all seven.
  const bool contrast_first = host::offers(host::Optional::normalize_local_painting);
  {
    const Stage stage(0.20);
    if (contrast_first) {
      host::normalize_local_painting(image, image, {number("p1"), number("p2"), number("p3"), 20});
    }
  }
  smooth(image, count("iter"), diffusion, FloatRange::to_1);
  if (!contrast_first) host::normalize_local(image, image, local_contrast_parameters());
}

void _painting_filter_new(Image source, Image result) {
  const Stage whole(0.80);
  const auto tool = optional_choice<host::Element>("shape", element_names);
  empty_stage(0.20);
  in_floats(result, FloatRange::to_1, [&] {
    // The parameters are read inside the loop, so with `iter` at 0 they may be absent.
    repeat(count("iter"), [&] {
      host::anisotropic_smooth_new(result, result, diffusion_parameters(),
                                   {.intensity = number("intensity"),
                                    .tool = tool,
                                    .toolsize = number("toolsize"),
                                    .erodedilate = number("erodedilate")});
    });
  });
  // `mode` is read only when the blend is asked for.
  if (flag("comp_orig")) host::blend(source, result, result, blend_mode("mode"));
}

namespace {

void painting_filter() {
  filter_tileable(Plan::single_stage,
                  [](Image, Image result) { _painting_filter(result, diffusion_parameters()); });
}

void painting_filter_new() { filter_tileable(Plan::single_stage, _painting_filter_new); }

constexpr Entry entries[] = {
    {"painting_filter", "a painting: local contrast, smoothed into strokes", painting_filter},
    {"painting_filter_new", "a painting whose strokes are shaped by a tool", painting_filter_new},
};

}  // namespace

Family painting_family() { return {"painting", entries}; }

}  // namespace quorle
