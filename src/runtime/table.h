// The type of the effect table.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "runtime/resolution.h"

namespace quorle {

struct Entry {
  std::string_view name;
  std::string_view summary;
  // Null for a shared procedure, which takes arguments and which only other entries call.
  void (*effect)() = nullptr;
  // Set for a scene: the size at which the application must supply its template.
  const SizeTable* template_sizes = nullptr;

  constexpr bool callable() const { return effect != nullptr; }
};

struct Family {
  std::string_view name;
  std::span<const Entry> entries;
};

struct EffectTable {
  std::vector<Family> families;

  // Null when no entry has that name.
  const Entry* find(std::string_view name) const;
  const Family* family_of(std::string_view name) const;

  // The entries that an application can run, family by family.
  std::vector<const Entry*> callable() const;
};

}  // namespace quorle
