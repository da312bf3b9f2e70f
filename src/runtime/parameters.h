// Reading the parameters of the current run. A reader that needs a value fails the run, naming the
// parameter, when it is absent or of the wrong kind; a test never fails, and an absent parameter
// equals nothing.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/blend.h"
#include "host/values.h"

namespace quorle {

// Tests: present at all; equal to a number; equal to 1; equal to a text.
bool has(std::string_view name);
bool equals(std::string_view name, double value);
inline bool flag(std::string_view name) { return equals(name, 1); }
bool is(std::string_view name, std::string_view value);

// A finite number.
double number(std::string_view name);
std::optional<double> optional_number(std::string_view name);
inline double number_or(std::string_view name, double fallback) {
  return optional_number(name).value_or(fallback);
}

// A number that is above 0; below `limit`; from `low` to `high`, both included.
double positive(std::string_view name);
double number_below(std::string_view name, double limit);
double number_within(std::string_view name, double low, double high);

// A number of whole passes: rounded down, and 0 for anything below 1. More than a million is taken
// for a mistake.
int count(std::string_view name);

std::string text(std::string_view name);
BlendMode blend_mode(std::string_view name);

// The triple `r<index>`, `g<index>`, `b<index>`.
Colour colour(int index);

// Fails the run with: parameter "<name>" <reason>.
[[noreturn]] void reject(std::string_view name, std::string_view reason);

// Writes a parameter for the rest of the run.
void set_number(std::string_view name, double value);

template <typename Option>
using Choices = std::initializer_list<std::pair<std::string_view, Option>>;

// The option that the parameter names, if it names one.
template <typename Option, typename List = Choices<Option>>
std::optional<Option> optional_choice(std::string_view name, const List& choices) {
  for (const auto& [label, option] : choices) {
    if (is(name, label)) return option;
  }
  return std::nullopt;
}

// The option that the parameter names; any other value fails the run and lists the choices.
template <typename Option, typename List = Choices<Option>>
Option choice(std::string_view name, const List& choices) {
  if (const auto chosen = optional_choice<Option>(name, choices)) return *chosen;
  std::string reason = "is \"" + text(name) + "\"; the choices are";
  const char* separator = " ";
  for (const auto& listed : choices) {
    reason.append(std::exchange(separator, ", ")).append(listed.first);
  }
  reject(name, reason);
}

}  // namespace quorle
