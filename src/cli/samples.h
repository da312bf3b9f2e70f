// Sample values: what the command supplies in an application's place.
//
// They are built in from samples/<family>.toml, which has a table for each entry:
//
//   [linen]
//   like = "wash"                # start from another table of this file, an entry's or not
//   bilateral_intensity = 2      # a parameter: a number or a text
//   assets = { txt = "canvas" }  # the painter of each asset; a name ending in * stands for many
//   note = "..."                 # what `quorle show` cannot find out by running the entry
//   choices = ["_scale"]         # the endings of the parameters that pick what is drawn
//
// A user who gives any one of the choices gets none of the sample's.
//
// The text "$landmarks" stands for the face landmarks of the drawn sample picture, and
// "$landmark_pixels" for the same in pixels.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "runtime/run.h"

namespace quorle::cli {

struct Samples {
  Parameters parameters;
  std::map<std::string, std::string> painters;
  std::string note;

  // The name of the painter that stands in for the asset; empty when there is none.
  std::string painter_of(const std::string& asset) const;
};

// The samples that go with the parameters given. Fails for an entry that has no table.
Samples samples_of(std::string_view effect, const Parameters& given = {});

}  // namespace quorle::cli
