#pragma once

#include <atomic>
#include <utility>

#include <opencv2/core.hpp>

#include "opencv_host/core/forms.h"

namespace quorle::host {

// Union-find over the numbers from 0, by size and with path halving. Threads may look up roots in
// one set at once, so long as none of them joins it meanwhile.
class DisjointSets {
 public:
  // A member for each pixel. A matrix reuses the run's memory, where a vector would fault it in.
  explicit DisjointSets(cv::Size size)
      : store_(filled(size, CV_32SC1, -1)), links_(store_.ptr<int>()) {}
  explicit DisjointSets(int count) : DisjointSets(cv::Size(count, 1)) {}
  DisjointSets(const DisjointSets&) = delete;
  DisjointSets& operator=(const DisjointSets&) = delete;

  int root(int member) {
    for (int parent = link(member); parent >= 0; parent = link(member)) {
      const int grandparent = link(parent);
      if (grandparent < 0) return parent;
      std::atomic_ref(links_[member]).store(grandparent, std::memory_order_relaxed);
      member = grandparent;
    }
    return member;
  }

  // The same without shortening the path.
  int find(int member) const {
    for (int parent = link(member); parent >= 0; parent = link(member)) member = parent;
    return member;
  }

  int size(int set) const { return -links_[set]; }

  void fetch(int member) const { __builtin_prefetch(links_ + member); }

  // Takes two different roots and returns the root of their union.
  int join(int a, int b) {
    if (size(a) < size(b)) std::swap(a, b);
    links_[a] += links_[b];
    links_[b] = a;
    return a;
  }

 private:
  int link(int member) const {
    return std::atomic_ref(links_[member]).load(std::memory_order_relaxed);
  }

  cv::Mat store_;
  int* links_;  // a member's parent, or minus a root's size
};

}  // namespace quorle::host
