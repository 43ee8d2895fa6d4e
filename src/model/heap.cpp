// The process heap and the counting heap of the tests.
#include "model/heap.h"

#include <cstdlib>
#include <limits>

namespace zelm {
namespace {

// Two heaps over malloc: one passes requests straight through, the other counts them and can
// refuse them. Both ask for at least one byte, since malloc may answer a zero-byte request with
// null, which callers read as failure.
class ProcessHeap final : public Heap {
 public:
  void* Allocate(std::size_t bytes) noexcept override {
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  void Release(void* block, std::size_t) noexcept override { std::free(block); }
  std::size_t Available() const noexcept override {
    return std::numeric_limits<std::size_t>::max() / 2;
  }
};

}  // namespace

Heap& SystemHeap() {
  static ProcessHeap heap;  // stateless
  return heap;
}

void* CountingHeap::Allocate(std::size_t bytes) noexcept {
  ++requests_;
  // Counting comes first, so with failAt_ 3 the third request fails, and with failFrom_ the later
  // ones too.
  bool fail = failAt_ != 0 && (failFrom_ ? requests_ >= failAt_ : requests_ == failAt_);
  if (budget_ != 0 && liveBytes_ + bytes > budget_) fail = true;
  void* block = fail ? nullptr : std::malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) {
    ++failed_;
    return nullptr;
  }
  ++liveBlocks_;
  liveBytes_ += bytes;
  return block;
}

void CountingHeap::Release(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  --liveBlocks_;
  liveBytes_ -= bytes;
  std::free(block);
}

std::size_t CountingHeap::Available() const noexcept {
  if (budget_ == 0) return std::numeric_limits<std::size_t>::max() / 2;
  // A budget set below the live bytes would make the unsigned subtraction wrap.
  return liveBytes_ >= budget_ ? 0 : budget_ - liveBytes_;
}

}  // namespace zelm
