/*
 * Tracks the innermost open session of each thread through a thread-local pointer. Sessions nest,
 * so they must end on their own thread, in reverse order of opening.
 */
#include "opencv_host/session.h"

#include <utility>

#include "host/error.h"
#include "opencv_host/core/session_state.h"

namespace quorle::opencv_host {
namespace {

thread_local SessionState* current = nullptr;

}  // namespace

// The header must declare state_ before outer_, since the swap takes its address.
Session::Session(Application application)
    : state_(std::make_unique<SessionState>(SessionState{.application = std::move(application)})),
      outer_(std::exchange(current, state_.get())) {
  serve_matrices_from_pools();
}

Session::~Session() { current = outer_; }

int Session::unclosed_scopes() const { return state_->unclosed_scopes; }

SessionState* current_session_or_null() noexcept { return current; }

SessionState& current_session() {
  if (current == nullptr) throw Error("no image host session is open on this thread");
  return *current;
}

}  // namespace quorle::opencv_host
