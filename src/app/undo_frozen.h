#pragma once
// Frozen boxes: the undo history's immutable copies of a structogram's boxes, shared between the
// history's states wherever a subtree stayed the same.
//
// A frozen box holds what the structogram file holds of a box (kind, texts, sizes, names, flags)
// and its child columns. A column is a list of chunks of frozen boxes; a chunk is shared by every
// column that holds the same run of boxes, so that a change in a column of a hundred thousand
// boxes makes one new chunk and a new list of chunks, not a new list of all its boxes.
//
// Freezing walks only what changed: a box of the program whose twin (UndoTwin) is set and that
// is not marked changed is its twin; a marked box is frozen again from its marked children and
// its unmarked ones' twins, and keeps its old twin when it turns out equal to it. Afterwards
// every box of the structogram is unmarked and its twin is its frozen copy. A long column with a
// layout index (model/column_index.h) is frozen chunk by chunk of its index: a chunk whose boxes
// stayed the same becomes again the frozen chunk it became last time, when the structogram's
// frozen state still holds that one, so that an edit in a column of a million boxes walks the
// chunk it changed, not the column.
//
// Restoring goes the other way: the program's structogram is patched into a state's frozen
// structogram. Subtrees whose twin is the wanted frozen box stay as they are; the others are
// patched in place (a changed record, columns with boxes moved, added or removed) or rebuilt from
// the frozen boxes; every patched box is marked for the layout. All memory is taken before the
// first change, so a shortage leaves the program as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/heap.h"
#include "model/object_kind.h"
#include "model/object_record.h"
#include "model/short_string.h"
#include "model/struk_object.h"
#include "model/struk_u.h"
#include "model/undo_twin.h"

namespace zelm {

// The standard allocator over a Heap; std::bad_alloc when the heap refuses.
template <class T>
struct HeapAllocator {
  using value_type = T;
  explicit HeapAllocator(Heap& h) noexcept : heap(&h) {}
  template <class U>
  HeapAllocator(const HeapAllocator<U>& other) noexcept : heap(other.heap) {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    void* block = heap->Allocate(n * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t n) noexcept { heap->Release(block, n * sizeof(T)); }
  template <class U>
  bool operator==(const HeapAllocator<U>& other) const noexcept {
    return heap == other.heap;
  }
  Heap* heap;
};

// An owner of a frozen piece (a FrozenHeader at its start); copies share it.
template <class T>
class FrozenRef {
 public:
  FrozenRef() = default;
  // One more owner of `piece`.
  explicit FrozenRef(const T* piece) noexcept : piece_(piece) { HoldFrozen(piece_); }
  FrozenRef(const FrozenRef& other) noexcept : FrozenRef(other.piece_) {}
  FrozenRef(FrozenRef&& other) noexcept : piece_(other.piece_) { other.piece_ = nullptr; }
  FrozenRef& operator=(FrozenRef other) noexcept {
    std::swap(piece_, other.piece_);
    return *this;
  }
  ~FrozenRef() { DropFrozen(piece_); }
  const T* get() const { return piece_; }
  const T& operator*() const { return *piece_; }
  const T* operator->() const { return piece_; }
  explicit operator bool() const { return piece_ != nullptr; }
  friend bool operator==(const FrozenRef& a, const FrozenRef& b) { return a.piece_ == b.piece_; }

 private:
  const T* piece_ = nullptr;
};

struct FrozenBox;
using FrozenBoxPtr = FrozenRef<FrozenBox>;
// A text as its lines, each a length byte followed by its characters; empty for the null text.
using FrozenText = std::basic_string<char, std::char_traits<char>, HeapAllocator<char>>;

// A run of consecutive boxes of a column.
struct FrozenChunk : FrozenHeader {
  explicit FrozenChunk(Heap& h) noexcept : heap(&h), boxes(HeapAllocator<FrozenBoxPtr>(h)) {}
  Heap* heap;
  std::vector<FrozenBoxPtr, HeapAllocator<FrozenBoxPtr>> boxes;
  std::size_t ownBytes = 0;    // its block and its list
  std::size_t totalBytes = 0;  // and everything its boxes reach
  std::uint64_t serial = 0;    // unique among all chunks ever made (ColumnChunk::undoSerial)
};
using FrozenChunkPtr = FrozenRef<FrozenChunk>;

struct FrozenColumn {
  explicit FrozenColumn(Heap& heap) noexcept : chunks(HeapAllocator<FrozenChunkPtr>(heap)) {}
  std::vector<FrozenChunkPtr, HeapAllocator<FrozenChunkPtr>> chunks;
  std::size_t count = 0;  // boxes in all chunks
};

// What the structogram file holds of a box, and its columns. The texts lie in one string: the
// main text's lines, then for a ROOT, PROCEDURE or EXIT its name (a length byte and its
// characters) and its parameters' lines, for a FOR its upper text's lines.
struct FrozenBox : FrozenHeader {
  explicit FrozenBox(Heap& h) noexcept
      : texts(HeapAllocator<char>(h)), columns(HeapAllocator<FrozenColumn>(h)) {}
  ObjectKind kind = ObjectKind::kUndefined;
  bool textRotated = false;
  bool text2Rotated = false;   // FOR
  bool centerName = false;     // ROOT
  bool rotateName = false;     // ROOT
  std::uint32_t secondAt = 0;  // where in `texts` the name or upper text starts
  double textSize = 1.0;
  double size2 = 0.0;  // a FOR's upper text size, the name size of the others with a name
  FrozenText texts;
  std::vector<FrozenColumn, HeapAllocator<FrozenColumn>> columns;
  std::size_t ownBytes = 0;    // its block, its texts and its lists of chunks
  std::size_t totalBytes = 0;  // and everything below it, shared pieces as often as reached
  // The pieces made together with it: all of them but those it shares with the frozen
  // structogram that its structogram's boxes were twins of before.
  std::size_t freshBytes = 0;

  Heap& heap() const { return *texts.get_allocator().heap; }
  std::string_view MainText() const { return std::string_view(texts).substr(0, secondAt); }
  // The name of a ROOT, PROCEDURE or EXIT; empty for the others.
  std::string_view Name() const {
    if (!HasName(kind) || secondAt >= texts.size()) return {};
    return std::string_view(texts).substr(secondAt + 1,
                                          static_cast<unsigned char>(texts[secondAt]));
  }
  // A FOR's upper text, the parameters of the others with a name.
  std::string_view SecondText() const {
    std::size_t at = secondAt;
    if (HasName(kind) && at < texts.size()) at += 1 + static_cast<unsigned char>(texts[at]);
    return std::string_view(texts).substr(std::min(at, texts.size()));
  }
};

// The twin of a box of the program; null when it has none.
inline const FrozenBox* TwinOf(const StrukObject* box) {
  return static_cast<const FrozenBox*>(box->undoTwin.Frozen());
}

// Freezes the structogram of `root` as described above, making new pieces in `heap`; the
// result is the ROOT's twin. std::bad_alloc when the heap runs short: the boxes frozen so far
// keep their new twins, the others stay marked.
FrozenBoxPtr FreezeStructogram(CountingHeap& heap, StrukObject* root);

// The box and everything below it let go of their twins (when the history is dropped, so that
// its memory goes).
void ForgetTwins(StrukObject* box) noexcept;

// Whether the box with everything below it holds exactly what `frozen` holds (twins and marks
// left aside).
bool SameAsFrozen(const StrukObject* box, const FrozenBox& frozen);

// A patch of one structogram of the program into a frozen one, prepared with all the memory it
// needs; Apply makes the change and cannot fail. Null when nothing is to change.
class StructogramPatch {
 public:
  // std::bad_alloc when memory runs short; nothing of the program has changed then.
  static std::unique_ptr<StructogramPatch> Prepare(StrukContext& ctx, StrukObject* root,
                                                   const FrozenBoxPtr& target);
  // A new structogram built from a frozen one; std::bad_alloc when memory runs short.
  static ObjectPtr Thaw(StrukContext& ctx, const FrozenBoxPtr& target);
  ~StructogramPatch();
  void Apply() noexcept;

  struct Box;

 private:
  StructogramPatch() = default;
  std::unique_ptr<Box> root_;
};

}  // namespace zelm
