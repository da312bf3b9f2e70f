#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quorle::cli {

// The command `quorle`, given the words after its name. Returns the exit status: 0, 1 for a failed
// run, 2 for bad usage. `terminal` tells whether someone is watching `messages`.
int command(const std::vector<std::string>& words, std::ostream& out, std::ostream& messages,
            bool terminal = false);

}  // namespace quorle::cli
