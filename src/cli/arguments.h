// From the words of a command line to names, values and assets. Mistakes are `UsageError`s.
#pragma once

#include <string>
#include <vector>

#include "cli/job.h"
#include "runtime/table.h"

namespace quorle::cli {

// The options that say what a run is given.
struct JobArguments {
  std::vector<std::string> photos;
  std::vector<std::string> parameters;  // NAME=VALUE
  std::vector<std::string> assets;      // NAME=FILE
  std::vector<std::string> asset_folders;
  std::string mask;
  std::vector<std::string> withheld;
  bool bare = false;
};

Job job_from(const std::string& effect, const JobArguments& arguments);

// For a name that cannot be run, the message offers the nearest ones that can.
const Entry& callable_entry(const std::string& name);

// A number if all of the text reads as one.
Value parse_value(const std::string& text);

}  // namespace quorle::cli
