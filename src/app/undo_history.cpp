#include "app/undo_history.h"

#include <new>
#include <unordered_set>

#include "model/text_lines.h"

namespace zelm {
namespace {

// A blob, its shared pointer's control block beside it.
constexpr std::size_t kOwnBytes = sizeof(UndoBlob) + 2 * sizeof(void*) + 16;

// The memory of a tree from another heap: its boxes and the lines of their texts.
std::size_t TextBytes(const TextLines& text) {
  std::size_t bytes = 0;
  for (const LineNode* node = text.First(); node != nullptr; node = node->next) {
    bytes += sizeof(LineNode) + node->line.View().size() + 1;
  }
  return bytes;
}

std::size_t TreeBytes(const StrukObject* head) {
  std::size_t bytes = 0;
  for (const StrukObject* column = head; column != nullptr; column = column->rightColumn) {
    for (const StrukObject* box = column; box != nullptr; box = box->below) {
      const ObjectRecord& r = box->record;
      bytes += sizeof(StrukObject) + TextBytes(r.text) + TreeBytes(box->firstChild);
      if (const TextLines* parameters = r.Parameters()) bytes += TextBytes(*parameters);
      if (const ForFields* loop = r.ForPart()) bytes += TextBytes(loop->text2);
      if (r.ColumnsPart() != nullptr) bytes += kMaxColumns * sizeof(ColumnGeometry);
    }
  }
  return bytes;
}

// A snapshot's own bookkeeping besides its blobs.
std::size_t OwnBytes(const ProgramSnapshot& s) {
  return sizeof(ProgramSnapshot) + s.programName.capacity() + s.label.capacity() +
         s.structograms.capacity() * sizeof(UndoBlobPtr);
}

std::size_t Charge(const ProgramSnapshot& s, const ProgramSnapshot* before) {
  std::size_t bytes = OwnBytes(s);
  std::unordered_set<const UndoBlob*> shared;
  if (before != nullptr) {
    for (const UndoBlobPtr& blob : before->structograms) shared.insert(blob.get());
  }
  for (const UndoBlobPtr& blob : s.structograms) {
    if (blob && shared.count(blob.get()) == 0) bytes += blob->Bytes();
  }
  return bytes;
}

}  // namespace

std::shared_ptr<UndoBlob> UndoBlob::Make(CountingHeap& heap, const DefaultTexts& defaults,
                                         const StrukObject* root) noexcept {
  std::shared_ptr<UndoBlob> blob = Lent();
  if (!blob || !blob->Materialize(heap, defaults, root)) return nullptr;
  return blob;
}

std::shared_ptr<UndoBlob> UndoBlob::Lent() noexcept {
  try {
    std::shared_ptr<UndoBlob> blob(new UndoBlob());
    blob->lent_ = true;
    blob->charge_ = kOwnBytes;
    return blob;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool UndoBlob::Materialize(CountingHeap& heap, const DefaultTexts& defaults,
                           const StrukObject* live) {
  if (!lent_) return true;
  if (live == nullptr) return false;
  const std::size_t liveBefore = heap.LiveBytes();
  StrukContext ctx{heap, defaults};
  ErrorCode code = kOk;
  root_ = CopyObject(ctx, live, code);
  if (!root_) return false;
  lent_ = false;
  charge_ = heap.LiveBytes() - liveBefore + kOwnBytes;
  return true;
}

ObjectPtr UndoBlob::Lend() noexcept {
  lent_ = true;
  charge_ = kOwnBytes;
  return std::move(root_);
}

void UndoBlob::TakeOver(ObjectPtr&& live) noexcept {
  root_ = std::move(live);
  lent_ = false;
  charge_ = TreeBytes(root_.get()) + kOwnBytes;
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
  const std::size_t charge = Charge(baseline, nullptr);
  snapshots_.push_back(std::move(baseline));
  charges_.push_back(charge);
  bytes_ = charge;
  cursor_ = 0;
  saved_ = saved ? 0 : -1;
}

void UndoHistory::Push(ProgramSnapshot next) {
  if (!Started()) {
    Start(std::move(next), false);
    return;
  }
  while (RedoSteps() > 0) DropNewest();
  const std::size_t charge = Charge(next, &snapshots_.back());
  snapshots_.push_back(std::move(next));
  charges_.push_back(charge);
  bytes_ += charge;
  cursor_ = static_cast<int>(snapshots_.size()) - 1;
  Trim();
}

void UndoHistory::DropNewest() {
  bytes_ -= charges_.back();
  snapshots_.pop_back();
  charges_.pop_back();
  if (saved_ >= static_cast<int>(snapshots_.size())) saved_ = -1;
}

void UndoHistory::DropOldest() {
  bytes_ -= charges_.front();
  snapshots_.pop_front();
  charges_.pop_front();
  // The new oldest now holds alone what it shared with the one dropped.
  bytes_ -= charges_.front();
  charges_.front() = Charge(snapshots_.front(), nullptr);
  bytes_ += charges_.front();
  --cursor_;
  saved_ = saved_ > 0 ? saved_ - 1 : -1;
}

void UndoHistory::Recount() {
  bytes_ = 0;
  for (std::size_t i = 0; i < snapshots_.size(); ++i) {
    charges_[i] = Charge(snapshots_[i], i > 0 ? &snapshots_[i - 1] : nullptr);
    bytes_ += charges_[i];
  }
  Trim();
}

void UndoHistory::Trim() {
  while (cursor_ > 0 &&
         (static_cast<std::size_t>(cursor_) > limits_.maxSteps || bytes_ > limits_.maxBytes)) {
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
