/*
 * Recolours a picture by its grey tone: a name is matched to one of OpenCV's colour maps, whose
 * 256 entries are worked out once and then looked up for each pixel.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <numeric>
#include <string>

#include <opencv2/imgproc.hpp>

#include "host/palette.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"

namespace quorle::host {
namespace {

// In the order of cv::ColormapTypes.
constexpr auto map_names = std::to_array<std::string_view>(
    {"Autumn", "Bone",     "Jet",     "Winter",   "Rainbow",
     "Ocean",  "Summer",   "Spring",  "Cool",     "HSV",
     "Pink",   "Hot",      "Parula",  "Magma",    "Inferno",
     "Plasma", "Viridis",  "Cividis", "Twilight", "Twilight_Shifted",
     "Turbo",  "DeepGreen"});
static_assert(map_names.size() == cv::COLORMAP_DEEPGREEN + 1);

int map_named(const Call& call, std::string_view name) {
  const auto lower = [](unsigned char letter) { return std::tolower(letter); };
  std::string choices;
  for (int map = 0; const std::string_view known : map_names) {
    if (std::ranges::equal(name, known, {}, lower, lower)) return map;
    // The number moves on only past a name that did not match, so a match returns its own place in
    // the list.
    choices += concat(map++ == 0 ? "" : ", ", known);
  }
  call.fail("there is no colour map \"", name, "\"; the choices are ", choices);
}

}  // namespace

void colorMap(Image source, Image destination, std::string_view name) {
  const Call call("colorMap");
  const cv::Mat pixels = call.read(source);
  cv::Mat1b levels(1, 256);
  std::iota(levels.begin(), levels.end(), 0);
  cv::Mat table, result;
  cv::applyColorMap(levels, table, map_named(call, name));
  // The table has a column for each channel, so the grey is repeated in three: a grey of 200 takes
  // the whole of entry 200.
  cv::LUT(as_colour(as_grey(pixels)), table, result);
  call.write(destination, with_alpha_of(result, pixels));
}

}  // namespace quorle::host
