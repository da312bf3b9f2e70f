#include "opencv_host/core/block_pool.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include <opencv2/core.hpp>
#include <sys/mman.h>

#include "opencv_host/core/session_state.h"

namespace quorle::opencv_host {
namespace {

using Block = BlockPool::Block;

// AddressSanitizer can only guard what comes from malloc.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool pooling = false;
#elif defined(__has_feature)
constexpr bool pooling = !__has_feature(address_sanitizer);
#else
constexpr bool pooling = true;
#endif

constexpr std::size_t huge_page = std::size_t{2} << 20;
constexpr std::size_t smallest_pooled = huge_page / 2;

// Memory that is not a matrix comes on top of the spare blocks, so they have a limit of their own.
constexpr std::size_t most_spare_bytes = std::size_t{160} << 20;

// Pictures that all started on a huge page would compete for the same sets of the cache.
constexpr std::size_t stagger_step = 17 * 64;
constexpr std::size_t stagger_steps = 16;

void unmap_block(Block block) {
  if (block.bytes > 0) munmap(block.start, block.bytes);
}

// Maps a huge page too many, and cuts the ends off so that the rest is aligned.
Block map_block(std::size_t bytes) {
  void* mapped =
      mmap(nullptr, bytes + huge_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const std::size_t lead = -reinterpret_cast<std::uintptr_t>(mapped) % huge_page;
  std::byte* start = static_cast<std::byte*>(mapped) + lead;
  unmap_block({start - lead, lead});
  unmap_block({start + bytes, huge_page - lead});
#ifdef MADV_HUGEPAGE
  madvise(start, bytes, MADV_HUGEPAGE);
#endif
  return {start, bytes};
}

// A matrix's hold on a block.
struct Loan : cv::UMatData {
  Loan(const cv::MatAllocator* allocator, const std::shared_ptr<BlockPool>& from, std::size_t bytes)
      : UMatData(allocator), pool(from), block(from->take(bytes + stagger_step * stagger_steps)) {
    thread_local std::size_t loans = 0;
    data = origdata =
        reinterpret_cast<uchar*>(block.start) + loans++ % stagger_steps * stagger_step;
    size = bytes;
  }
  Loan(const Loan&) = delete;
  Loan& operator=(const Loan&) = delete;
  ~Loan() {
    if (const auto lender = pool.lock()) {
      lender->give_back(block);
    } else {
      unmap_block(block);
    }
  }

  std::weak_ptr<BlockPool> pool;
  Block block;
};

class PoolAllocator : public cv::MatAllocator {
 public:
  cv::UMatData* allocate(int dims, const int* sizes, int type, void* data, std::size_t* steps,
                         cv::AccessFlag access, cv::UMatUsageFlags usage) const override {
    const SessionState* session = current_session_or_null();
    if (session != nullptr && dims == 2 && data == nullptr && steps != nullptr) {
      const std::size_t pixel = CV_ELEM_SIZE(type);
      if (const std::size_t bytes = pixel * sizes[1] * sizes[0]; bytes >= smallest_pooled) {
        steps[0] = pixel * sizes[1];
        steps[1] = pixel;
        return new Loan(this, session->run.blocks, bytes);
      }
    }
    return cv::Mat::getStdAllocator()->allocate(dims, sizes, type, data, steps, access, usage);
  }

  bool allocate(cv::UMatData* data, cv::AccessFlag, cv::UMatUsageFlags) const override {
    return data != nullptr;
  }

  void deallocate(cv::UMatData* data) const override { delete static_cast<Loan*>(data); }
};

// Takes the allocator out of OpenCV again when this library is unloaded.
struct Installation {
  Installation() { replace(cv::Mat::getStdAllocator(), allocator); }
  ~Installation() { replace(allocator, cv::Mat::getStdAllocator()); }

  static void replace(const cv::MatAllocator* expected, cv::MatAllocator* replacement) {
    if (cv::Mat::getDefaultAllocator() == expected) cv::Mat::setDefaultAllocator(replacement);
  }

  // Never deleted, since a static matrix may be the last thing to go.
  PoolAllocator* allocator = new PoolAllocator;
};

}  // namespace

BlockPool::~BlockPool() { std::ranges::for_each(spares_, unmap_block); }

Block BlockPool::take(std::size_t bytes) {
  bytes = (bytes + huge_page - 1) / huge_page * huge_page;
  const std::scoped_lock lock(mutex_);
  const auto newest = std::ranges::find(spares_.rbegin(), spares_.rend(), bytes, &Block::bytes);
  const bool found = newest != spares_.rend();
  const Block block = found ? *newest : map_block(bytes);
  if (found) {
    spares_.erase(std::next(newest).base());
    spare_bytes_ -= bytes;
  }
  used_bytes_ += bytes;
  most_used_bytes_ = std::max(most_used_bytes_, used_bytes_);
  keep_at_most(most_used_bytes_ - used_bytes_);
  return block;
}

void BlockPool::give_back(Block block) {
  const std::scoped_lock lock(mutex_);
  used_bytes_ -= block.bytes;
  spare_bytes_ += block.bytes;
  spares_.push_back(block);
  keep_at_most(most_spare_bytes);
}

void BlockPool::keep_at_most(std::size_t bytes) {
  while (spare_bytes_ > bytes) {
    unmap_block(spares_.front());
    spare_bytes_ -= spares_.front().bytes;
    spares_.erase(spares_.begin());
  }
}

void serve_matrices_from_pools() {
  if constexpr (pooling) static const Installation installation;
}

}  // namespace quorle::opencv_host
