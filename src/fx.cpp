/*
 * Gathers the families of effects into one table and runs an effect from it by name. A call to
 * run() looks the name up, refuses entries that may not be called directly, then sets up a Run
 * with the parameters and calls the effect, which takes no arguments. What the effect asked about
 * is handed back from that Run. Failures, whether found before the call or thrown during it, go
 * through failure_of(), which puts the effect's name in front.
 */
#include "fx.h"

#include <algorithm>
#include <new>
#include <utility>

#include "compositions/families.h"
#include "filters/families.h"
#include "pipeline/families.h"
#include "runtime/families.h"
#include "scenes/families.h"

namespace quorle {
namespace {

// A reason may quote what the application supplied, line breaks and all.
Error failure_of(std::string_view effect, std::string_view reason) {
  std::string line = concat(effect, ": ", reason);
  // Control characters become spaces, so the message stays on one line. Letters are compared as
  // unsigned char because UTF-8 bytes above 127 would be negative in a signed char, count as less
  // than a space and be blanked.
  std::ranges::replace_if(
      line, [](unsigned char letter) { return letter < ' '; }, ' ');
  return Error(line);
}

}  // namespace

// The table is built on the first call, and C++ makes that first use safe to share between
// threads. A family has to be listed here for run() to find its effects; the gallery also draws
// its sheets in this order.
const EffectTable& fx() {
  // clang-format off
  static const EffectTable table{{
      templates_family(),
      painting_family(),
      pipeline::preparation_family(),
      pipeline::network_tiles_family(),
      pipeline::upscaling_family(),
      pipeline::finishing_family(),
      pipeline::post_processing_family(),
      pipeline::views_family(),
      pipeline::dressing_family(),
      pipeline::faces_family(),
      pipeline::progressive_drawing_family(),
      filters::smoothing_family(),
      filters::pencil_family(),
      filters::line_sketch_family(),
      filters::lines_family(),
      filters::liquify_family(),
      filters::prints_family(),
      filters::relief_family(),
      filters::overlays_family(),
      filters::tones_family(),
      filters::reshaping_family(),
      filters::focus_family(),
      filters::glass_family(),
      filters::stamps_family(),
      filters::segment_shapes_family(),
      filters::flat_regions_family(),
      filters::grading_family(),
      filters::contours_family(),
      filters::brushwork_family(),
      filters::textures_family(),
      compositions::plain_filters_family(),
      compositions::frames_family(),
      compositions::textured_family(),
      compositions::tilings_family(),
      compositions::recursions_family(),
      compositions::perspectives_family(),
      compositions::symmetries_family(),
      compositions::pop_art_family(),
      compositions::old_photo_family(),
      scenes::stencil_scenes_family(),
      scenes::glass_scenes_family(),
      scenes::displaced_scenes_family(),
      scenes::styled_scenes_family(),
      scenes::overlay_scenes_family(),
      scenes::framed_scenes_family(),
      scenes::warped_scenes_family(),
      scenes::window_scenes_family(),
      scenes::sketch_window_scenes_family(),
      scenes::stamp_scenes_family(),
      scenes::layered_scenes_family(),
      scenes::photo_filters_family(),
  }};
  // clang-format on
  return table;
}

Names run(std::string_view effect, Parameters parameters) {
  const Entry* entry = fx().find(effect);
  if (entry == nullptr) throw failure_of(effect, "there is no such effect");
  if (!entry->callable()) throw failure_of(effect, "only other effects can call this entry");
  try {
    // Must exist before the effect starts and stay alive until it returns. It is built inside the
    // try block, so a failure while taking in the parameters also gets the effect's name.
    Run current(std::move(parameters));
    entry->effect();
    // The names are moved out because `current` ends with this block.
    return std::move(current.asked);
  } catch (const std::bad_alloc&) {
    // This handler stands before the general one because bad_alloc is itself a std::exception and
    // would otherwise be caught there.
    throw failure_of(effect, "out of memory");
  } catch (const std::exception& failure) {
    throw failure_of(effect, failure.what());
  }
}

}  // namespace quorle
