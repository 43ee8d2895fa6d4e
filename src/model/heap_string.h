#pragma once
// Heap strings: a length byte followed by the characters, in a block of exactly length + 1 bytes
// of a Heap. At most 254 characters; a longer string is cut to its first 254 when it is stored.
// A null heap string reads as the empty string.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/heap.h"

namespace zelm {

inline constexpr std::size_t kMaxHeapStringLength = 254;

// Owns its block; move-only. Default-constructed and moved-from strings are null.
class HeapString {
 public:
  HeapString() = default;
  HeapString(HeapString&& other) noexcept;
  HeapString& operator=(HeapString&& other) noexcept;
  HeapString(const HeapString&) = delete;
  HeapString& operator=(const HeapString&) = delete;
  ~HeapString() { Free(); }

  bool IsNull() const { return block_ == nullptr; }
  std::size_t Length() const { return block_ == nullptr ? 0 : block_[0]; }
  std::string_view View() const;
  void Free() noexcept;

 private:
  friend HeapString NewHeapString(Heap& heap, std::string_view s);
  Heap* heap_ = nullptr;
  unsigned char* block_ = nullptr;
};

// A new heap string holding s (cut to 254 characters); null when memory is short.
HeapString NewHeapString(Heap& heap, std::string_view s);
// 0..254; 0 for null.
std::size_t HeapStringLength(const HeapString& s);
// The characters; empty for null.
std::string GetHeapString(const HeapString& s);
// Frees the block and leaves s null; nothing for null.
void FreeHeapString(HeapString& s);

}  // namespace zelm
