// Heap strings: a length byte and the characters in exactly length + 1 bytes.
#include "model/heap_string.h"

#include <algorithm>
#include <cstring>

namespace zelm {

// Moves, reads and frees single-owner strings whose length byte also gives the block size. Moving
// empties the source, so the block is released once, to the heap that supplied it. An empty string
// still owns a one-byte block and is not null.
HeapString::HeapString(HeapString&& other) noexcept : heap_(other.heap_), block_(other.block_) {
  other.heap_ = nullptr;
  other.block_ = nullptr;
}

HeapString& HeapString::operator=(HeapString&& other) noexcept {
  if (this != &other) {
    Free();
    heap_ = other.heap_;
    block_ = other.block_;
    other.heap_ = nullptr;
    other.block_ = nullptr;
  }
  return *this;
}

std::string_view HeapString::View() const {
  if (block_ == nullptr) return {};
  return {reinterpret_cast<const char*>(block_ + 1), block_[0]};
}

void HeapString::Free() noexcept {
  if (block_ == nullptr) return;
  // The size is recomputed from the length byte, which therefore must not change while the block
  // lives.
  heap_->Release(block_, std::size_t{block_[0]} + 1);
  block_ = nullptr;
  heap_ = nullptr;
}

HeapString NewHeapString(Heap& heap, std::string_view s) {
  // 300 characters are cut to 254, giving a block of 255 bytes.
  const std::size_t length = std::min(s.size(), kMaxHeapStringLength);
  HeapString result;
  auto* block = static_cast<unsigned char*>(heap.Allocate(length + 1));
  if (block == nullptr) return result;
  block[0] = static_cast<unsigned char>(length);
  // An empty view may have a null data pointer, which memcpy must not receive.
  if (length > 0) std::memcpy(block + 1, s.data(), length);
  result.heap_ = &heap;
  result.block_ = block;
  return result;
}

std::size_t HeapStringLength(const HeapString& s) { return s.Length(); }

std::string GetHeapString(const HeapString& s) { return std::string(s.View()); }

void FreeHeapString(HeapString& s) { s.Free(); }

}  // namespace zelm
