#pragma once

#include <vector>

namespace quorle::host {

// Folds nested progress scopes into one figure from 0 to 1 that never goes back.
class Progress {
 public:
  void open(double fraction);
  void close();
  double done() const { return scopes_.back().reached; }
  int depth() const { return static_cast<int>(scopes_.size()) - 1; }

 private:
  // All in shares of the whole run.
  struct Scope {
    double span;
    double reached;
    double end;
  };

  std::vector<Scope> scopes_{{.span = 1, .reached = 0, .end = 1}};
};

}  // namespace quorle::host
