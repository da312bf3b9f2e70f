#pragma once

#include <utility>

#include <opencv2/core.hpp>

#include "opencv_host/core/forms.h"

namespace quorle::host {

// Union-find over the numbers from 0, by size and with path halving.
class DisjointSets {
 public:
  // A member for each pixel. A matrix reuses the run's memory, where a vector would fault it in.
  explicit DisjointSets(cv::Size size)
      : store_(filled(size, CV_32SC1, -1)), links_(store_.ptr<int>()) {}
  explicit DisjointSets(int count) : DisjointSets(cv::Size(count, 1)) {}
  DisjointSets(const DisjointSets&) = delete;
  DisjointSets& operator=(const DisjointSets&) = delete;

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
  cv::Mat store_;
  int* links_;  // a member's parent, or minus a root's size
};

}  // namespace quorle::host
