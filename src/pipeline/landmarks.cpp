/*
 * Parses comma-separated text into numbers and serves one face's landmarks from them. numbers_in
 * cuts the list with split, trims each piece and rejects any that is not entirely a finite number.
 * Face scales the fractions to pixels once, on construction, so its accessors return stored
 * values.
 */
#include "pipeline/landmarks.h"

#include <charconv>
#include <cmath>

#include "host/error.h"
#include "runtime/parameters.h"

namespace quorle::pipeline {
namespace {

constexpr std::size_t values_per_face = 136;

std::string_view without_blanks_around(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  // For blank text, substr would otherwise get npos as its start and throw.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) + 1 - first);
}

}  // namespace

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t end = 0; (end = text.find(separator)) != std::string_view::npos;) {
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  pieces.push_back(text);
  return pieces;
}

std::vector<double> numbers_in(std::string_view list, std::string_view name) {
  std::vector<double> numbers;
  for (const std::string_view piece : split(list, ',')) {
    const std::string_view digits = without_blanks_around(piece);
    const char* end = digits.data() + digits.size();
    double value = 0;
    const auto [stop, failure] = std::from_chars(digits.data(), end, value);
    // The stop check rejects "12px", the finite check "inf" and "nan"; an empty piece, as in
    // "1,,2", fails to parse.
    if (failure != std::errc() || stop != end || !std::isfinite(value))
      reject(name, concat("must list numbers, but holds \"", digits.substr(0, 20), "\""));
    numbers.push_back(value);
  }
  return numbers;
}

Face::Face(std::string_view list, Size photo) : values_(numbers_in(list, "points_str")) {
  if (values_.size() < values_per_face) {
    reject("points_str",
           concat("must have ", values_per_face, " numbers for each face, not ", values_.size()));
  }
  // Even places hold x and odd ones y: on a 200 x 100 photo, "0.5,0.5" becomes 100, 50.
  for (std::size_t i = 0; i < values_.size(); ++i)
    values_[i] *= i % 2 == 0 ? photo.width : photo.height;
}

Point Face::operator[](int landmark) const {
  return {values_[2 * landmark], values_[2 * landmark + 1]};
}

std::vector<Point> Face::landmarks(std::initializer_list<Span> spans) const {
  std::vector<Point> points;
  for (const auto [first, last] : spans) {
    const int step = first <= last ? 1 : -1;
    // Stopping one step past last includes both ends: 5 to 3 gives 5, 4, 3, and 4 to 4 one point.
    for (int landmark = first; landmark != last + step; landmark += step)
      points.push_back((*this)[landmark]);
  }
  return points;
}

Point Face::at_position(double position, std::string_view name) const {
  const std::size_t last = values_.size() - 1;
  if (position < 1 || position > static_cast<double>(last) || position != std::floor(position))
    reject(name, concat("must give a list position from 1 to ", last, ", not ", position));
  // With 136 values, the highest position, 135, reads indices 134 and 135, the last pair.
  const auto index = static_cast<std::size_t>(position);
  return {values_[index - 1], values_[index]};
}

}  // namespace quorle::pipeline
