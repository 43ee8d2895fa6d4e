#pragma once
// UndoTwin: what the undo history remembers of a box, beside the box and apart from its record.
// The history keeps its states as trees of frozen boxes (immutable copies, shared between the
// states wherever a subtree did not change; app/undo_frozen.h). A box of the program points to
// the frozen box it equalled when the history last looked at it, and says whether the box or
// anything below it changed since; MarkLayoutChanged sets the flag together with the layout's.
// Copies, files and the layout never carry it: a new box has no twin and counts as changed.
//
// The twin is one word, so that a box stays within its five cache lines: the pointer to the
// frozen box, whose lowest bit (always clear in a pointer to it) holds the flag.
#include <cstddef>
#include <cstdint>

namespace zelm {

// The start of every frozen piece: how many hold it, and how it goes when the last one lets go.
struct FrozenHeader {
  mutable std::size_t owners = 0;
  void (*destroy)(const FrozenHeader*) noexcept = nullptr;
};

// Takes one more owner of a piece; nothing for null.
inline void HoldFrozen(const FrozenHeader* piece) noexcept {
  if (piece != nullptr) ++piece->owners;
}
// Lets go of one owner; the last one destroys the piece. Nothing for null.
inline void DropFrozen(const FrozenHeader* piece) noexcept {
  if (piece != nullptr && --piece->owners == 0) piece->destroy(piece);
}

class UndoTwin {
 public:
  UndoTwin() = default;
  UndoTwin(const UndoTwin&) = delete;
  UndoTwin& operator=(const UndoTwin&) = delete;
  ~UndoTwin() { DropFrozen(Frozen()); }

  // Null while the box has none.
  const FrozenHeader* Frozen() const {
    return reinterpret_cast<const FrozenHeader*>(bits_ & ~kChanged);
  }
  // The box or anything below it changed since its twin was taken (always when it has none).
  bool Changed() const { return (bits_ & kChanged) != 0; }
  void MarkChanged() noexcept { bits_ |= kChanged; }
  // The box is `frozen` now (which it holds from now on) and unchanged.
  void Set(const FrozenHeader* frozen) noexcept {
    HoldFrozen(frozen);
    DropFrozen(Frozen());
    bits_ = reinterpret_cast<std::uintptr_t>(frozen);
    if (frozen == nullptr) bits_ = kChanged;
  }
  // The box lets go of its twin and counts as changed.
  void Reset() noexcept {
    DropFrozen(Frozen());
    bits_ = kChanged;
  }
  // The box has its twin again, unchanged.
  void ClearChanged() noexcept {
    if (Frozen() != nullptr) bits_ &= ~kChanged;
  }

 private:
  static constexpr std::uintptr_t kChanged = 1;
  std::uintptr_t bits_ = kChanged;
};

}  // namespace zelm
