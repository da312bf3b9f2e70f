// Reading the lists of numbers that describe faces and warps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/values.h"

namespace quorle::pipeline {

// The pieces between the separators, empty ones included.
std::vector<std::string_view> split(std::string_view text, char separator);

// The numbers of a list separated by commas, which is all or part of the parameter `name`.
std::vector<double> numbers_in(std::string_view list, std::string_view name);

// One face's 68 landmarks, in pixels.
class Face {
 public:
  // From its part of `points_str`, where they are fractions of the photo's size.
  Face(std::string_view list, Size photo);

  Point operator[](int landmark) const;

  // Runs of landmarks, each from its first to its last, upwards or downwards.
  struct Span {
    int first;
    int last;
  };
  std::vector<Point> landmarks(std::initializer_list<Span> spans) const;

  // The values at a list position, counted from 1, and at the next: 2N + 1 gives landmark N. The
  // position comes from the parameter `name`.
  Point at_position(double position, std::string_view name) const;

 private:
  std::vector<double> values_;
};

}  // namespace quorle::pipeline
