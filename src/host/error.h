#pragma once

#include <sstream>
#include <stdexcept>
#include <string>

namespace quorle {

// The one type of every failure. Its message is a single line that names the culprit.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The pieces written one after the other, as a stream would print them.
template <typename... Pieces>
std::string concat(const Pieces&... pieces) {
  std::ostringstream message;
  (message << ... << pieces);
  return message.str();
}

}  // namespace quorle
