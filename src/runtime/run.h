// A run: one call of one effect, with its parameters.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "host/values.h"

namespace quorle {

using Value = std::variant<double, std::string>;
using Parameters = std::map<std::string, Value, std::less<>>;
using Names = std::set<std::string, std::less<>>;

// A text as it stands; a number in the shortest form that reads back as the same number.
std::string to_text(const Value& value);

// The run that is current on this thread while the object lives. Nothing of it outlasts the object.
class Run {
 public:
  explicit Run(Parameters supplied);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  static Run& current();

  Parameters parameters;
  // Every parameter that the effect asked about, supplied or not.
  Names asked;
  // While a tiling engine runs a worker: where the worker's tile lies on the whole image.
  std::optional<Rect> tile;
};

}  // namespace quorle
