#pragma once
// The undo history: a line of snapshots of the program, oldest first, and the place of the one
// the program is in now. Undo steps back along the line, redo forward; a new change after an
// undo cuts off the snapshots ahead and appends the new one, so the history stays linear.
//
// A snapshot holds each structogram as a tree of frozen boxes (app/undo_frozen.h), from which it
// is restored exactly (boxes the structogram file would not give back, such as an UNDEFINED
// between two boxes, included). Frozen boxes are shared: a structogram that a step did not touch
// keeps the frozen tree of the snapshot before it, and one that it touched shares all but the
// boxes on the way to the change, so a step costs the memory of what it changed.
// The state the program is in is always kept, however large the program: the line is bounded
// by a number of steps and by the bytes the other snapshots hold beyond it (what dropping them
// all would give back), so that a step of a large program costs what it changed and not what
// the program holds. When a step is added the oldest steps go first; undo and redo drop
// nothing, so the states ahead of an undo may hold more for a while. Frozen boxes live in a
// Heap, so that a test can make memory run short.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/undo_frozen.h"
#include "model/heap.h"
#include "model/struk_object.h"
#include "model/struk_u.h"

namespace zelm {

struct ProgramSnapshot {
  std::string programName;
  std::vector<FrozenBoxPtr> structograms;  // their ROOTs, in stack order
  // Where the user was: the active structogram (0-based) and the scroll position.
  int active = 0;
  int scrollX = 0;
  int scrollY = 0;
  // The German name of the step that led from the snapshot before to this one.
  std::string label;
};

// Both hold the same program: the same name and the same frozen structograms.
bool SameProgram(const ProgramSnapshot& a, const ProgramSnapshot& b);

// A snapshot's own bookkeeping besides its frozen structograms.
std::size_t BookkeepingBytes(const ProgramSnapshot& s);

// Steps to undo, and bytes the other states hold beyond the current one; the current state
// itself is not bounded.
struct UndoLimits {
  std::size_t maxSteps = 100;
  std::size_t maxBytes = std::size_t{64} << 20;
};

class UndoHistory {
 public:
  explicit UndoHistory(UndoLimits limits = {}) : limits_(limits) {}

  // No snapshot at all: the next command starts the line again.
  void Clear() noexcept;
  bool Started() const { return !snapshots_.empty(); }
  // The line is the one snapshot; `saved` says whether it is the state last saved or loaded.
  // std::bad_alloc when memory runs short: the line is empty then.
  void Start(ProgramSnapshot baseline, bool saved);
  // Appends the state after a change: the steps ahead are cut off, the oldest dropped as the
  // limits ask. std::bad_alloc when memory runs short: the steps ahead are gone then, the rest
  // of the line stays as it was.
  void Push(ProgramSnapshot next);

  // The state the program is in now; null before Start.
  ProgramSnapshot* Current();
  const ProgramSnapshot* Current() const;
  // The states undo and redo go to; null when there is none.
  const ProgramSnapshot* Previous() const;
  const ProgramSnapshot* Next() const;
  void StepBack();
  void StepForward();

  int UndoSteps() const { return Started() ? cursor_ : 0; }
  int RedoSteps() const {
    return Started() ? static_cast<int>(snapshots_.size()) - 1 - cursor_ : 0;
  }

  // The state now is the one last saved or loaded.
  void MarkSaved() { saved_ = Started() ? cursor_ : -1; }
  bool AtSaved() const { return Started() && saved_ == cursor_; }

  // Memory the snapshots hold, each frozen piece counted once: the oldest is charged with all it
  // holds, each later one with the pieces made for it.
  std::size_t Bytes() const { return bytes_; }
  // What the snapshots but the current one hold beyond it: Bytes() less all that the current
  // one holds. The byte bound applies to it.
  std::size_t BytesBeyondCurrent() const;
  const UndoLimits& Limits() const { return limits_; }

 private:
  void DropOldest();
  void DropNewest();
  void Trim();

  struct Charges {
    std::size_t fresh = 0;  // what it is charged: the pieces the one before it does not hold
    std::size_t whole = 0;  // all that it holds
  };

  UndoLimits limits_;
  std::deque<ProgramSnapshot> snapshots_;
  std::deque<Charges> charges_;
  int cursor_ = 0;
  int saved_ = -1;
  std::size_t bytes_ = 0;
};

}  // namespace zelm
