/*
 * Turns the template into a soft grey relief and shifts a layer's pixels by it. The mask travels
 * with the colours, so the outline bends exactly as the photo does.
 */
#include "scenes/displacement.h"

#include "host/relief.h"

namespace quorle::scenes {

Image displacement_map(const Scene& scene, const PerResolution<double>& blur) {
  const Image map = host::clone_image(scene.picture);
  host::convert_rgb_to_bw(map, map);
  host::blur(map, map, scene.pick(blur));
  return map;
}

void displace(const Layer& layer, Image map, double amplitude) {
  const ImageScope temporaries;
  const auto& [canvas, alpha] = layer;
  if (alpha) {
    host::convert_rgb_to_rgba(canvas, canvas);
    // Packs the mask into the fourth channel, so that a single displacement moves it along with
    // the colours.
    host::setTo_channel(canvas, *alpha, host::alpha_channel, 0);
  }
  // Reads from a clone, because the canvas is also the target and would otherwise be overwritten
  // while it is read.
  host::displacement(host::clone_image(canvas), map, canvas, amplitude, amplitude);
  if (alpha) {
    host::setTo_channel(*alpha, canvas, 0, host::alpha_channel);
    host::convert_rgba_to_rgb(canvas, canvas);
  }
}

}  // namespace quorle::scenes
