#include "app/undo_history.h"

#include <new>
#include <unordered_set>

namespace zelm {
namespace {

// The pieces of `s` that `before` does not hold: a structogram that `before` holds as it is
// costs nothing, another one the pieces made for it (all of its pieces without `before`).
std::size_t Charge(const ProgramSnapshot& s, const ProgramSnapshot* before) {
  std::size_t bytes = BookkeepingBytes(s);
  std::unordered_set<const FrozenBox*> shared;
  if (before != nullptr) {
    for (const FrozenBoxPtr& root : before->structograms) shared.insert(root.get());
  }
  for (const FrozenBoxPtr& root : s.structograms) {
    if (!root || shared.count(root.get()) != 0) continue;
    bytes += before != nullptr ? root->freshBytes : root->totalBytes;
  }
  return bytes;
}

}  // namespace

std::size_t BookkeepingBytes(const ProgramSnapshot& s) {
  return sizeof(ProgramSnapshot) + s.programName.capacity() + s.label.capacity() +
         s.structograms.capacity() * sizeof(FrozenBoxPtr);
}

bool SameProgram(const ProgramSnapshot& a, const ProgramSnapshot& b) {
  return a.programName == b.programName && a.structograms == b.structograms;
}

void UndoHistory::Clear() noexcept {
  snapshots_.clear();
  charges_.clear();
  cursor_ = 0;
  saved_ = -1;
  bytes_ = 0;
}

void UndoHistory::Start(ProgramSnapshot baseline, bool saved) {
  Clear();
  const std::size_t whole = Charge(baseline, nullptr);
  charges_.push_back({whole, whole});
  try {
    snapshots_.push_back(std::move(baseline));
  } catch (const std::bad_alloc&) {
    charges_.clear();
    throw;
  }
  bytes_ = whole;
  cursor_ = 0;
  saved_ = saved ? 0 : -1;
}

void UndoHistory::Push(ProgramSnapshot next) {
  if (!Started()) {
    Start(std::move(next), false);
    return;
  }
  while (RedoSteps() > 0) DropNewest();
  const Charges charges{Charge(next, &snapshots_.back()), Charge(next, nullptr)};
  charges_.push_back(charges);
  try {
    snapshots_.push_back(std::move(next));
  } catch (const std::bad_alloc&) {
    charges_.pop_back();
    throw;
  }
  bytes_ += charges.fresh;
  cursor_ = static_cast<int>(snapshots_.size()) - 1;
  Trim();
}

void UndoHistory::DropNewest() {
  bytes_ -= charges_.back().fresh;
  snapshots_.pop_back();
  charges_.pop_back();
  if (saved_ >= static_cast<int>(snapshots_.size())) saved_ = -1;
}

void UndoHistory::DropOldest() {
  bytes_ -= charges_.front().fresh;
  snapshots_.pop_front();
  charges_.pop_front();
  // The new oldest now holds alone what it shared with the one dropped.
  Charges& oldest = charges_.front();
  bytes_ = bytes_ - oldest.fresh + oldest.whole;
  oldest.fresh = oldest.whole;
  --cursor_;
  saved_ = saved_ > 0 ? saved_ - 1 : -1;
}

std::size_t UndoHistory::BytesBeyondCurrent() const {
  return Started() ? bytes_ - charges_[static_cast<std::size_t>(cursor_)].whole : 0;
}

// Each pass gives back what the oldest holds beyond the one after it: nothing of the current
// state, which stays whatever it holds.
void UndoHistory::Trim() {
  while (cursor_ > 0 && (static_cast<std::size_t>(cursor_) > limits_.maxSteps ||
                         BytesBeyondCurrent() > limits_.maxBytes)) {
    DropOldest();
  }
}

ProgramSnapshot* UndoHistory::Current() {
  return Started() ? &snapshots_[static_cast<std::size_t>(cursor_)] : nullptr;
}

const ProgramSnapshot* UndoHistory::Current() const {
  return Started() ? &snapshots_[static_cast<std::size_t>(cursor_)] : nullptr;
}

const ProgramSnapshot* UndoHistory::Previous() const {
  return UndoSteps() > 0 ? &snapshots_[static_cast<std::size_t>(cursor_ - 1)] : nullptr;
}

const ProgramSnapshot* UndoHistory::Next() const {
  return RedoSteps() > 0 ? &snapshots_[static_cast<std::size_t>(cursor_ + 1)] : nullptr;
}

void UndoHistory::StepBack() {
  if (UndoSteps() > 0) --cursor_;
}

void UndoHistory::StepForward() {
  if (RedoSteps() > 0) ++cursor_;
}

}  // namespace zelm
