// Bending the placed photo by the template's own light and shade.
#pragma once

#include "scenes/scene.h"

namespace quorle::scenes {

// The blurs, by class, of a map that follows the template broadly and of one that follows it
// closely.
inline constexpr PerResolution<double> broad_map_blur{7, 5, 3, 3};
inline constexpr PerResolution<double> fine_map_blur{5, 4, 3, 3};

// A new image: the template in grey, blurred.
Image displacement_map(const Scene& scene, const PerResolution<double>& blur);

// Displaces the canvas by up to `amplitude` pixels on each axis, and its alpha canvas with it.
void displace(const Layer& layer, Image map, double amplitude);

}  // namespace quorle::scenes
