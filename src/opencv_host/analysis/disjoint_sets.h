#pragma once

#include <utility>
#include <vector>

namespace quorle::host {

// Union-find over the numbers from 0, by size and with path halving.
class DisjointSets {
 public:
  explicit DisjointSets(int count) : links_(count, -1) {}

  int root(int member) {
    while (links_[member] >= 0) {
      const int parent = links_[member];
      if (links_[parent] < 0) return parent;
      member = links_[member] = links_[parent];
    }
    return member;
  }

  // The same without shortening the path, so that many threads may ask at once.
  int find(int member) const {
    while (links_[member] >= 0) member = links_[member];
    return member;
  }

  int size(int set) const { return -links_[set]; }

  // Takes two different roots and returns the root of their union.
  int join(int a, int b) {
    if (size(a) < size(b)) std::swap(a, b);
    links_[a] += links_[b];
    links_[b] = a;
    return a;
  }

 private:
  std::vector<int> links_;  // a member's parent, or minus a root's size
};

}  // namespace quorle::host
