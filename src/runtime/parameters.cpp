/*
 * Looks up and checks the parameters of the current run. Each read goes through one lookup, which
 * also records the name asked for. The tests turn a missing value or a wrong kind into false,
 * while the readers reject it with an error that names the parameter. The range checks build on
 * the plain number reader, and a written value is seen by every later read.
 */
#include "runtime/parameters.h"

#include <algorithm>
#include <cmath>

#include "host/error.h"
#include "runtime/run.h"

namespace quorle {
namespace {

// Far within the range of an int, so the conversion in `count` cannot overflow.
constexpr int largest_count = 1'000'000;

// The name is recorded even if the parameter is absent. The pointer leads into the run's own
// parameters, not to a copy.
const Value* find(std::string_view name) {
  Run& run = Run::current();
  if (!run.asked.contains(name)) run.asked.emplace(name);
  const auto found = run.parameters.find(name);
  return found == run.parameters.end() ? nullptr : &found->second;
}

const Value& required(std::string_view name) {
  const Value* value = find(name);
  if (value == nullptr) reject(name, "is missing");
  return *value;
}

}  // namespace

void reject(std::string_view name, std::string_view reason) {
  throw Error(concat("parameter \"", name, "\" ", reason));
}

bool has(std::string_view name) { return find(name) != nullptr; }

bool equals(std::string_view name, double value) {
  // `std::get_if` returns null for a null pointer as well as for another kind, so an absent
  // parameter needs no test of its own.
  const auto* held = std::get_if<double>(find(name));
  return held != nullptr && *held == value;
}

bool is(std::string_view name, std::string_view value) {
  const auto* held = std::get_if<std::string>(find(name));
  return held != nullptr && *held == value;
}

double number(std::string_view name) {
  const Value& value = required(name);
  const auto* held = std::get_if<double>(&value);
  if (held == nullptr) reject(name, concat("must be a number, not \"", to_text(value), "\""));
  // Keeps NaN out of the range checks, where each comparison with it would be false and let it
  // through.
  if (!std::isfinite(*held)) reject(name, concat("must be a finite number, not ", *held));
  return *held;
}

std::optional<double> optional_number(std::string_view name) {
  return has(name) ? std::optional(number(name)) : std::nullopt;
}

double positive(std::string_view name) {
  const double value = number(name);
  if (value <= 0) reject(name, concat("must be above 0, not ", value));
  return value;
}

double number_below(std::string_view name, double limit) {
  const double value = number(name);
  if (value >= limit) reject(name, concat("must be below ", limit, ", not ", value));
  return value;
}

double number_within(std::string_view name, double low, double high) {
  const double value = number(name);
  if (value < low || value > high) {
    reject(name, concat("must be from ", low, " to ", high, ", not ", value));
  }
  return value;
}

int count(std::string_view name) {
  const double value = number(name);
  if (value > largest_count)
    reject(name, concat("must be at most ", largest_count, ", not ", value));
  // Negative values are raised to 0 before the cast drops the fraction: 3.7 gives 3, and both 0.5
  // and -2 give 0.
  return static_cast<int>(std::max(value, 0.0));
}

// Accepts a number too, in its text form.
std::string text(std::string_view name) { return to_text(required(name)); }

BlendMode blend_mode(std::string_view name) { return choice<BlendMode>(name, blend_mode_names); }

// Index 2 reads `r2`, `g2` and `b2`, and all three must be present.
Colour colour(int index) {
  return {.red = number(concat('r', index)),
          .green = number(concat('g', index)),
          .blue = number(concat('b', index))};
}

// Replaces a value the application supplied, so callers that only want a default test with `has`
// first.
void set_number(std::string_view name, double value) {
  Run::current().parameters.insert_or_assign(std::string(name), value);
}

}  // namespace quorle
