/*
 * Keeps a stack of scopes, each taking a share of its parent's span; closing one moves the parent
 * on to its end.
 */
#include "opencv_host/core/progress.h"

#include <algorithm>

namespace quorle::host {

void Progress::open(double fraction) {
  const Scope parent = scopes_.back();
  const double share = fraction > 0 ? std::min(fraction, 1.0) : 0.0;
  // After two closed halves, a third scope of 0.5 gets no span.
  const double end = std::min(parent.reached + share * parent.span, parent.end);
  scopes_.push_back({.span = end - parent.reached, .reached = parent.reached, .end = end});
}

void Progress::close() {
  if (depth() == 0) return;
  const double end = scopes_.back().end;
  scopes_.pop_back();
  scopes_.back().reached = end;
}

}  // namespace quorle::host
