#pragma once
// PoolHeap: the heap of a program's boxes, lines and strings. Blocks are cut one after the other
// from large slabs, so that a structogram that is generated or read from a file lies in memory
// in the order in which it was built, which is the order in which the layout and the drawing
// walk it. Blocks of a box's size (kBoxBytesFrom and more) have their own run of slabs and start
// on a cache line: a layout pass, which reads only the leading fields of most boxes, then walks
// through boxes alone, with the lines and characters of the texts in the other run.
//
// A released block goes to a free list of its rounded size. The free lists are used only when
// the current slab of the run is used up, before a new slab is taken: building a program
// replaces many place holders, and handing each one's block to the very next box would put the
// first box of every column behind the box before it. When the last block is released, the slabs
// are given back and cutting starts afresh. Blocks beyond kMaxPooledBytes (a CASE's column
// table) come from the process heap. Not thread-safe.
//
// The slabs come from a SlabSource: by default the process heap; the editor's program heap takes
// them from the platform's large pages, so that a walk over a large program does not wait for
// the translation of every few boxes' addresses.
#include <array>
#include <cstddef>

#include "model/heap.h"

namespace zelm {

// Where a PoolHeap takes its slabs from: blocks of PoolHeap::kSlabBytes bytes, each starting on a
// cache line at least.
class SlabSource {
 public:
  // A slab of `bytes` bytes, or null.
  virtual void* TakeSlab(std::size_t bytes) noexcept = 0;
  // Gives back a slab that TakeSlab returned with the same size.
  virtual void GiveBack(void* slab, std::size_t bytes) noexcept = 0;

 protected:
  ~SlabSource() = default;
};

// Slabs from the process heap, aligned to a cache line.
SlabSource& ProcessHeapSlabs();

class PoolHeap final : public Heap {
 public:
  // Requests up to this size come from the slabs.
  static constexpr std::size_t kMaxPooledBytes = 1024;
  // Requests from this size on are cut from the run of the boxes.
  static constexpr std::size_t kBoxBytesFrom = 128;
  // The size of one slab: one large page.
  static constexpr std::size_t kSlabBytes = std::size_t{2} << 20;

  explicit PoolHeap(SlabSource& slabs = ProcessHeapSlabs()) : source_(&slabs) {}
  PoolHeap(const PoolHeap&) = delete;
  PoolHeap& operator=(const PoolHeap&) = delete;
  ~PoolHeap();

  void* Allocate(std::size_t bytes) noexcept override;
  void Release(void* block, std::size_t bytes) noexcept override;
  std::size_t Available() const noexcept override;

  // Small blocks handed out and not yet released.
  std::size_t LiveBlocks() const { return liveBlocks_; }
  // Slabs taken from the process heap.
  std::size_t Slabs() const { return slabs_; }

 private:
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kClasses = kMaxPooledBytes / kGranule + 1;
  struct FreeBlock {
    FreeBlock* next;
  };
  struct Slab {
    Slab* next;
  };
  // Slabs cut in sequence: the newest one's unused rest lies between cursor and end.
  struct Run {
    Slab* slabs = nullptr;
    unsigned char* cursor = nullptr;
    unsigned char* end = nullptr;
  };

  void* Cut(Run& run, std::size_t size, std::size_t alignment) noexcept;
  void FreeSlabs() noexcept;

  SlabSource* source_;
  Run boxes_;
  Run small_;
  std::array<FreeBlock*, kClasses> free_{};
  std::size_t liveBlocks_ = 0;
  std::size_t slabs_ = 0;
};

}  // namespace zelm
