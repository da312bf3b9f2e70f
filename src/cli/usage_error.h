#pragma once

#include "host/error.h"

namespace quorle::cli {

// The command was called wrongly, as against a run that failed.
class UsageError : public Error {
 public:
  using Error::Error;
};

}  // namespace quorle::cli
