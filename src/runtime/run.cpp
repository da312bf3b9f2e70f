/*
 * Keeps one run current per thread through a thread-local pointer: the constructor sets it, the
 * destructor clears it and `Run::current` reads it.
 */
#include "runtime/run.h"

#include <utility>

#include "host/error.h"
#include "host/run.h"

namespace quorle {
namespace {

thread_local Run* current_run = nullptr;

}  // namespace

std::string to_text(const Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return written_number(std::get<double>(value), /*exact=*/true);
}

Run::Run(Parameters supplied) : parameters(std::move(supplied)) {
  // Thrown before anything is begun; the destructor does not follow a failed constructor, so the
  // run already current stays current.
  if (current_run != nullptr) throw Error("another effect is still running on this thread");
  host::begin_run();
  current_run = this;
}

Run::~Run() {
  current_run = nullptr;
  host::end_run();
}

Run& Run::current() {
  if (current_run == nullptr) throw Error("no effect is running on this thread");
  return *current_run;
}

}  // namespace quorle
