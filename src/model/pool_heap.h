#pragma once
// PoolHeap: the heap of a program's boxes, lines and strings. Blocks are cut one after the other
// from large buffers, so that a structogram that is generated or read from a file lies in memory
// in about the order in which it was built, which is the order in which the layout and the
// drawing walk it. Blocks of a box's size (kBoxBytesFrom and more) have their own run and start
// on a cache line: a layout pass, which reads only the leading fields of most boxes, then walks
// through boxes alone, with the lines and characters of the texts in the other run. A released
// block goes to a free list of its rounded size and is the first to be handed out again for
// that size; when the last block is released, the buffers are given back and cutting starts
// afresh. Blocks beyond kMaxPooledBytes (a CASE's column table) come from the process heap.
// Not thread-safe.
#include <array>
#include <cstddef>
#include <memory_resource>

#include "model/heap.h"

namespace zelm {

class PoolHeap final : public Heap {
 public:
  // Requests up to this size come from the buffers.
  static constexpr std::size_t kMaxPooledBytes = 1024;
  // Requests from this size on are cut from the run of the boxes.
  static constexpr std::size_t kBoxBytesFrom = 128;

  PoolHeap();
  PoolHeap(const PoolHeap&) = delete;
  PoolHeap& operator=(const PoolHeap&) = delete;
  ~PoolHeap();

  void* Allocate(std::size_t bytes) noexcept override;
  void Release(void* block, std::size_t bytes) noexcept override;
  std::size_t Available() const noexcept override;

  // Small blocks handed out and not yet released.
  std::size_t LiveBlocks() const { return liveBlocks_; }

 private:
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kClasses = kMaxPooledBytes / kGranule + 1;
  struct FreeBlock {
    FreeBlock* next;
  };

  std::pmr::monotonic_buffer_resource smallBuffers_;
  std::pmr::monotonic_buffer_resource boxBuffers_;
  std::array<FreeBlock*, kClasses> free_{};
  std::size_t liveBlocks_ = 0;
};

}  // namespace zelm
