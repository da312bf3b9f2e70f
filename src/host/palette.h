// Repainting with a limited set of colours.
#pragma once

#include <string_view>

#include "host/image.h"

namespace quorle::host {

// Each pixel becomes the nearest, by distance in red, green and blue, of the colours that occur in
// the palette picture, which may have any size and layout. Writes 8-bit colour and keeps the alpha.
void index_colors(Image source, Image destination, Image palette);

// The source's grey through one of OpenCV's colour maps: "Autumn", "Bone", "Jet", "Winter",
// "Rainbow", "Ocean", "Summer", "Spring", "Cool", "HSV", "Pink", "Hot", "Parula", "Magma",
// "Inferno", "Plasma", "Viridis", "Cividis", "Twilight", "Twilight_Shifted", "Turbo" or
// "DeepGreen", in any case. Writes 8-bit colour and keeps the alpha.
void colorMap(Image source, Image destination, std::string_view name);

// Writes the source in at most `colours` colours, 1 to 256, chosen by k-means on a subsample in a
// perceptual colour space (L*a*b*, lightness counting less than hue), with vivid samples weighing
// more so that a small saturated detail keeps its hue; each pixel takes the perceptually nearest.
// Above 1024 the source is kept as it is. 8 bits; the channels are kept.
void quantize(Image source, Image destination, double colours);

// Writes each connected region of one level of `labels` in the source's mean colour over it, in
// 8-bit colour. The labels are black or white, and pixels connect by their sides.
void replace_colors_by_means(Image labels, Image source, Image destination);

}  // namespace quorle::host
