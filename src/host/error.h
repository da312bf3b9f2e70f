#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

namespace quorle {

// The one type of every failure. Its message is a single line that names the culprit.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A number as a person writes it: "1000001", not "1e+06"; only magnitudes that no one writes out
// in full get an exponent. It keeps the digits that the type holds, so that a sum like 0.1 + 0.2
// reads "0.3"; `exact` keeps as many as it takes to read back as the very same number.
template <std::floating_point Number>
std::string written_number(Number value, bool exact = false) {
  constexpr int digits = std::numeric_limits<Number>::digits10;
  constexpr double largest_in_full = 1e15;
  constexpr double smallest_in_full = 1e-6;
  if (value == 0) return "0";
  std::array<char, 64> text{};
  char* const start = text.data();
  char* const stop = start + text.size();
  const double size = std::abs(static_cast<double>(value));
  const bool in_full = std::isfinite(value) && size < largest_in_full && size >= smallest_in_full;
  const auto format = in_full ? std::chars_format::fixed : std::chars_format::general;
  if (exact) return {start, std::to_chars(start, stop, value, format).ptr};
  if (!in_full) return {start, std::to_chars(start, stop, value, format, digits).ptr};
  const int whole_digits = static_cast<int>(std::floor(std::log10(size))) + 1;
  char* end = std::to_chars(start, stop, value, format, std::max(0, digits - whole_digits)).ptr;
  if (std::find(start, end, '.') != end) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  return {start, end};
}

// How `concat` writes a piece: a floating-point number as a person would, the rest as it is.
template <typename Piece>
decltype(auto) as_written(const Piece& piece) {
  if constexpr (std::floating_point<Piece>) {
    return written_number(piece);
  } else {
    return (piece);
  }
}

// The pieces written one after the other, as a stream would print them, but for the numbers.
template <typename... Pieces>
std::string concat(const Pieces&... pieces) {
  std::ostringstream message;
  (message << ... << as_written(pieces));
  return message.str();
}

}  // namespace quorle
