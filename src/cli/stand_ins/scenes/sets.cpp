#include "cli/stand_ins/scenes/sets.h"

#include "cli/stand_ins/painters.h"
#include "fx.h"
#include "scenes/window.h"

namespace quorle::cli {
namespace {

const sets::Set& set_of(std::string_view scene) {
  // The array is local but holds just spans, so the returned reference points into a family's own
  // table. The first match wins if a scene is listed twice.
  const sets::Sets all[] = {
      sets::stencil_sets(),        //
      sets::glass_sets(),          //
      sets::displaced_sets(),      //
      sets::styled_sets(),         //
      sets::overlay_sets(),        //
      sets::framed_sets(),         //
      sets::warped_sets(),         //
      sets::window_sets(),         //
      sets::sketch_window_sets(),  //
      sets::stamp_sets(),          //
      sets::layered_sets(),        //
  };
  for (const sets::Sets family : all) {
    for (const sets::Set& set : family) {
      if (set.scene == scene) return set;
    }
  }
  throw Error(concat("the command has no stand-in template for \"", scene, "\""));
}

Resolution resolution_in(const Parameters& parameters) {
  const auto given = parameters.find("output_resolution");
  return resolution_named(given == parameters.end() ? "" : to_text(given->second));
}

// Any asset of the running scene's template set, at the size of the chosen class.
cv::Mat scene_template(const Commission& commission) {
  const sets::Set& set = set_of(commission.effect);
  const Resolution resolution = resolution_in(commission.parameters);
  const SizeTable* table = fx().find(commission.effect)->template_sizes;
  const Size hd_size = table != nullptr ? table->hd : set.hd_size;
  // A size table gives the size for each class outright; without one, the set's own size is scaled
  // by the class's factor.
  const Size size =
      table != nullptr ? (*table)[resolution] : hd_size * scenes::class_factors[resolution];
  const cv::Mat pixels(cvRound(size.height), cvRound(size.width), CV_8UC3, cv::Scalar::all(255));
  // The artboard also gets the "hd" size, since sets draw in those coordinates whatever the size
  // of the sheet. One draw function serves all assets of a scene, so the wanted one is passed
  // along.
  set.draw(sets::Artboard(commission.asset, pixels, hd_size));
  return pixels;
}

constexpr Painter painters[] = {{"scene", scene_template}};

}  // namespace

Painters scene_painters() { return painters; }

}  // namespace quorle::cli
