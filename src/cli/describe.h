// `quorle list` and `quorle show`.
#pragma once

#include <ostream>

#include "runtime/table.h"

namespace quorle::cli {

void list_entries(std::ostream& out);
void show_entry(const Entry& entry, std::ostream& out);

}  // namespace quorle::cli
