// The four output resolutions of the scenes.
#pragma once

#include <array>
#include <string_view>

#include "host/values.h"

namespace quorle {

enum class Resolution { hd, md, sd, smallest };

// The values of `output_resolution`, in the order above; any other value also means the smallest.
inline constexpr std::array<std::string_view, 4> resolution_names{"hd", "md", "sd", "other"};

// A value for each resolution.
template <typename Value>
struct PerResolution {
  Value hd;
  Value md;
  Value sd;
  Value smallest;

  constexpr const Value& operator[](Resolution resolution) const {
    if (resolution == Resolution::hd) return hd;
    if (resolution == Resolution::md) return md;
    return resolution == Resolution::sd ? sd : smallest;
  }
};

// The size of a scene's template, and so of its picture.
using SizeTable = PerResolution<Size>;

constexpr Resolution resolution_named(std::string_view name) {
  if (name == "hd") return Resolution::hd;
  if (name == "md") return Resolution::md;
  return name == "sd" ? Resolution::sd : Resolution::smallest;
}

}  // namespace quorle
