// Memory for large matrices. Nearly every primitive writes a new picture; left to malloc, each is
// mapped afresh and faulted in 4 KB at a time, which costs as much as the work on its pixels.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace quorle::opencv_host {

// The blocks that one run has finished with, kept for its next pictures. It never holds so many
// that they and the blocks in use exceed the most that were in use at once.
class BlockPool {
 public:
  // A whole number of huge pages.
  struct Block {
    std::byte* start;
    std::size_t bytes;
  };

  BlockPool() = default;
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;
  ~BlockPool();

  // Both may be called from any thread.
  Block take(std::size_t bytes);
  void give_back(Block block);

 private:
  void keep_at_most(std::size_t bytes);

  std::mutex mutex_;
  std::vector<Block> spares_;  // oldest first
  std::size_t spare_bytes_ = 0;
  std::size_t used_bytes_ = 0;
  std::size_t most_used_bytes_ = 0;
};

// From now on a large matrix that is made on a session's thread comes from the pool of its run. It
// may outlive both. Other threads' matrices, and an allocator that the application has given
// OpenCV, are left alone.
void serve_matrices_from_pools();

}  // namespace quorle::opencv_host
