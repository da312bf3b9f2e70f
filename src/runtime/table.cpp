/*
 * Looks entries up by walking the families in order, so the first of two equal names wins. `find`
 * picks the family through `family_of` and then searches it again. The pointers lead into the
 * table's own data and copy nothing, so they must not outlive it.
 */
#include "runtime/table.h"

#include <algorithm>

namespace quorle {
namespace {

const Entry* find_in(const Family& family, std::string_view name) {
  const auto found = std::ranges::find(family.entries, name, &Entry::name);
  return found == family.entries.end() ? nullptr : &*found;
}

}  // namespace

const Family* EffectTable::family_of(std::string_view name) const {
  for (const Family& family : families) {
    if (find_in(family, name) != nullptr) return &family;
  }
  return nullptr;
}

const Entry* EffectTable::find(std::string_view name) const {
  const Family* family = family_of(name);
  return family == nullptr ? nullptr : find_in(*family, name);
}

std::vector<const Entry*> EffectTable::callable() const {
  std::vector<const Entry*> entries;
  for (const Family& family : families) {
    for (const Entry& entry : family.entries) {
      if (entry.callable()) entries.push_back(&entry);
    }
  }
  return entries;
}

}  // namespace quorle
