// The pool heap: size-rounded blocks cut in sequence from slabs, one run of slabs for the boxes
// and one for the small blocks (lines, characters), with one free list per rounded size.
#include "model/pool_heap.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace zelm {
namespace {

constexpr std::size_t kCacheLine = 64;
// The slab's link to the one before it takes the first cache line.
constexpr std::size_t kSlabHeader = kCacheLine;

// Counts granules, rounded up: with 16-byte granules, 1 to 16 bytes give 1, 17 give 2 and 1024
// give 64, the last index of free_. Zero bytes count as one granule.
std::size_t SizeClass(std::size_t bytes, std::size_t granule) {
  return bytes == 0 ? 1 : (bytes + granule - 1) / granule;
}

unsigned char* AlignUp(unsigned char* p, std::size_t alignment) {
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  // The outer remainder leaves an aligned pointer where it is: for 64, an offset of 48 adds 16,
  // while an offset of 0 adds 64 % 64 = 0.
  return p + ((alignment - a % alignment) % alignment);
}

class AlignedProcessSlabs final : public SlabSource {
 public:
  void* TakeSlab(std::size_t bytes) noexcept override {
    return std::aligned_alloc(kCacheLine, bytes);
  }
  void GiveBack(void* slab, std::size_t) noexcept override { std::free(slab); }
};

}  // namespace

SlabSource& ProcessHeapSlabs() {
  static AlignedProcessSlabs slabs;
  return slabs;
}

PoolHeap::~PoolHeap() { FreeSlabs(); }

void* PoolHeap::Cut(Run& run, std::size_t size, std::size_t alignment) noexcept {
  if (run.cursor == nullptr) return nullptr;
  unsigned char* block = AlignUp(run.cursor, alignment);
  // The order matters: were block past end, the negative difference would turn into a huge
  // unsigned size and pass the second test.
  if (block > run.end || static_cast<std::size_t>(run.end - block) < size) return nullptr;
  run.cursor = block + size;
  return block;
}

void* PoolHeap::Allocate(std::size_t bytes) noexcept {
  if (bytes > kMaxPooledBytes) return SystemHeap().Allocate(bytes);
  const std::size_t cls = SizeClass(bytes, kGranule);
  const std::size_t size = cls * kGranule;
  const bool box = size >= kBoxBytesFrom;
  Run& run = box ? boxes_ : small_;
  const std::size_t alignment = box ? kCacheLine : kGranule;
  void* block = Cut(run, size, alignment);
  if (block == nullptr && free_[cls] != nullptr) {
    // Blocks in one class share their size, hence also the run and alignment they were cut with,
    // so any of them fits.
    block = free_[cls];
    free_[cls] = free_[cls]->next;
  }
  if (block == nullptr) {
    auto* slab = static_cast<unsigned char*>(source_->TakeSlab(kSlabBytes));
    if (slab == nullptr) return nullptr;
    ++slabs_;
    run.slabs = ::new (slab) Slab{run.slabs};
    run.cursor = slab + kSlabHeader;
    run.end = slab + kSlabBytes;
    block = Cut(run, size, alignment);
  }
  ++liveBlocks_;
  return block;
}

// `bytes` must be the size given to Allocate, since it alone selects the process heap or the free
// list.
void PoolHeap::Release(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes > kMaxPooledBytes) {
    SystemHeap().Release(block, bytes);
    return;
  }
  const std::size_t cls = SizeClass(bytes, kGranule);
  // The link is written into the released block itself; even the smallest block has 16 bytes for
  // it.
  free_[cls] = ::new (block) FreeBlock{free_[cls]};
  if (--liveBlocks_ == 0) FreeSlabs();
}

void PoolHeap::FreeSlabs() noexcept {
  for (Run* run : {&boxes_, &small_}) {
    for (Slab* slab = run->slabs; slab != nullptr;) {
      // The link lies inside the slab, so it is read before the slab is given back.
      Slab* next = slab->next;
      source_->GiveBack(slab, kSlabBytes);
      slab = next;
    }
    *run = Run{};
  }
  free_.fill(nullptr);
  slabs_ = 0;
}

std::size_t PoolHeap::Available() const noexcept { return SystemHeap().Available(); }

}  // namespace zelm
