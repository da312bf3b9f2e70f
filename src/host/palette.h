// Repainting with a fixed set of colours. Both write 8-bit colour and keep the source's alpha.
#pragma once

#include <string_view>

#include "host/image.h"

namespace quorle::host {

// Each pixel becomes the nearest, by distance in red, green and blue, of the colours that occur in
// the palette picture, which may have any size and layout.
void index_colors(Image source, Image destination, Image palette);

// The source's grey through one of OpenCV's colour maps: "Autumn", "Bone", "Jet", "Winter",
// "Rainbow", "Ocean", "Summer", "Spring", "Cool", "HSV", "Pink", "Hot", "Parula", "Magma",
// "Inferno", "Plasma", "Viridis", "Cividis", "Twilight", "Twilight_Shifted", "Turbo" or
// "DeepGreen", in any case.
void colorMap(Image source, Image destination, std::string_view name);

}  // namespace quorle::host
