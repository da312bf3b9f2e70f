// `quorle run`.
#pragma once

#include <ostream>
#include <string>

#include "cli/arguments.h"

namespace quorle::cli {

// Warnings go to `messages`, and so does a progress bar if that is a terminal.
void run_command(const std::string& effect, const JobArguments& arguments,
                 const std::string& output_name, std::ostream& messages, bool terminal);

}  // namespace quorle::cli
