// The stand-in template set of each scene: a plain surface, in tones that suit the scene's blend
// mode, with masks that open where the scene puts the photo. A file for each family of scenes.
#pragma once

#include <span>
#include <string_view>

#include "cli/stand_ins/scenes/props.h"

namespace quorle::cli::sets {

struct Set {
  std::string_view scene;
  void (*draw)(const Artboard& art);
  // Only for a scene that has no size table.
  Size hd_size{};
};

using Sets = std::span<const Set>;

Sets stencil_sets();
Sets glass_sets();
Sets displaced_sets();
Sets styled_sets();
Sets overlay_sets();
Sets framed_sets();
Sets warped_sets();
Sets window_sets();
Sets sketch_window_sets();
Sets stamp_sets();
Sets layered_sets();

}  // namespace quorle::cli::sets
