// The pool heap: size-rounded blocks cut in sequence from growing buffers, one run for the boxes
// and one for the small blocks (lines, characters), with one free list per rounded size.
#include "model/pool_heap.h"

#include <new>

namespace zelm {
namespace {

constexpr std::size_t kFirstBufferBytes = std::size_t{1} << 16;
constexpr std::size_t kCacheLine = 64;

std::size_t SizeClass(std::size_t bytes, std::size_t granule) {
  return bytes == 0 ? 1 : (bytes + granule - 1) / granule;
}

}  // namespace

PoolHeap::PoolHeap()
    : smallBuffers_(kFirstBufferBytes, std::pmr::new_delete_resource()),
      boxBuffers_(kFirstBufferBytes, std::pmr::new_delete_resource()) {}

PoolHeap::~PoolHeap() = default;

void* PoolHeap::Allocate(std::size_t bytes) noexcept {
  if (bytes > kMaxPooledBytes) return SystemHeap().Allocate(bytes);
  const std::size_t cls = SizeClass(bytes, kGranule);
  void* block = free_[cls];
  if (block != nullptr) {
    free_[cls] = free_[cls]->next;
  } else {
    const std::size_t size = cls * kGranule;
    try {
      block = size >= kBoxBytesFrom ? boxBuffers_.allocate(size, kCacheLine)
                                    : smallBuffers_.allocate(size, kGranule);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  ++liveBlocks_;
  return block;
}

void PoolHeap::Release(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes > kMaxPooledBytes) {
    SystemHeap().Release(block, bytes);
    return;
  }
  const std::size_t cls = SizeClass(bytes, kGranule);
  free_[cls] = ::new (block) FreeBlock{free_[cls]};
  if (--liveBlocks_ == 0) {
    free_.fill(nullptr);
    smallBuffers_.release();
    boxBuffers_.release();
  }
}

std::size_t PoolHeap::Available() const noexcept { return SystemHeap().Available(); }

}  // namespace zelm
