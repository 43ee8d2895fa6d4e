#include "app/undo_snapshot.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/zelm.h"
#include "layout/layout.h"
#include "layout/workspace_view.h"
#include "model/text_lines.h"

namespace zelm {
namespace {

int IndexOf(const StructogramStack& stack, const StrukObject* root) {
  int index = 0;
  for (const StrukObject* r = stack.stackHead; r != nullptr; r = r->below, ++index) {
    if (r == root) return index;
  }
  return -1;
}

bool SameReal(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameText(const TextLines& a, const TextLines& b) {
  if (a.IsNull() != b.IsNull()) return false;
  const LineNode* x = a.First();
  const LineNode* y = b.First();
  for (; x != nullptr && y != nullptr; x = x->next, y = y->next) {
    if (x->line.View() != y->line.View()) return false;
  }
  return x == nullptr && y == nullptr;
}

// What the structogram file holds of a box: its kind, text, size and flags and the fields of its
// kind. Layout values are recomputed and the stack dialog's mark is no change of the program.
bool SameRecord(const ObjectRecord& a, const ObjectRecord& b) {
  if (a.kind != b.kind || a.textRotated != b.textRotated || !SameReal(a.textSize, b.textSize) ||
      !SameText(a.text, b.text)) {
    return false;
  }
  if (const ForFields* f = a.ForPart()) {
    const ForFields* g = b.ForPart();
    if (g == nullptr || f->text2Rotated != g->text2Rotated ||
        !SameReal(f->text2Size, g->text2Size) || !SameText(f->text2, g->text2)) {
      return false;
    }
  }
  if (const CallFields* f = a.CallPart()) {
    const CallFields* g = b.CallPart();
    if (g == nullptr || f->name.view() != g->name.view() || !SameReal(f->nameSize, g->nameSize) ||
        !SameText(f->parameters, g->parameters)) {
      return false;
    }
  }
  if (const RootFields* f = a.RootPart()) {
    const RootFields* g = b.RootPart();
    if (g == nullptr || f->name.view() != g->name.view() || !SameReal(f->nameSize, g->nameSize) ||
        f->centerName != g->centerName || f->rotateName != g->rotateName ||
        !SameText(f->parameters, g->parameters)) {
      return false;
    }
  }
  return true;
}

bool SameBox(const StrukObject* a, const StrukObject* b);

// Two lists of columns, from their leftmost heads.
bool SameColumns(const StrukObject* a, const StrukObject* b) {
  for (; a != nullptr && b != nullptr; a = a->rightColumn, b = b->rightColumn) {
    const StrukObject* x = a;
    const StrukObject* y = b;
    for (; x != nullptr && y != nullptr; x = x->below, y = y->below) {
      if (!SameBox(x, y)) return false;
    }
    if (x != nullptr || y != nullptr) return false;
  }
  return a == nullptr && b == nullptr;
}

bool SameBox(const StrukObject* a, const StrukObject* b) {
  return SameRecord(a->record, b->record) && SameColumns(a->firstChild, b->firstChild);
}

// A blob of `previous` holding the same structogram, not yet used by `out`: the one at the same
// place first. A lent blob at the same place is the structogram itself. A blob stands at most
// once in a snapshot, so that restoring hands each tree to one structogram.
UndoBlobPtr SharedBlob(const ProgramSnapshot* previous, const ProgramSnapshot& out,
                       std::size_t index, const StrukObject* root) {
  if (previous == nullptr) return nullptr;
  const std::vector<UndoBlobPtr>& blobs = previous->structograms;
  auto unused = [&out](const UndoBlobPtr& blob) {
    return std::find(out.structograms.begin(), out.structograms.end(), blob) ==
           out.structograms.end();
  };
  if (index < blobs.size() && unused(blobs[index]) &&
      (blobs[index]->IsLent() || SameBox(blobs[index]->Root(), root))) {
    return blobs[index];
  }
  for (std::size_t i = 0; i < blobs.size(); ++i) {
    if (i != index && !blobs[i]->IsLent() && unused(blobs[i]) && SameBox(blobs[i]->Root(), root)) {
      return blobs[i];
    }
  }
  return nullptr;
}

}  // namespace

bool CaptureProgram(const StructogramStack& stack, const ProgramSnapshot* previous,
                    ProgramSnapshot& out) noexcept {
  try {
    out = ProgramSnapshot{};
    out.programName = std::string(stack.programName.view());
    out.structograms.reserve(static_cast<std::size_t>(StructogramCount(stack)));
    int index = 0;
    for (const StrukObject* root = stack.stackHead; root != nullptr; root = root->below, ++index) {
      if (root == stack.active) out.active = index;
      UndoBlobPtr blob = SharedBlob(previous, out, static_cast<std::size_t>(index), root);
      if (!blob) blob = UndoBlob::Lent();
      if (!blob) return false;
      out.structograms.push_back(std::move(blob));
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool MaterializeProgram(const StructogramStack& stack, CountingHeap& heap,
                        const DefaultTexts& defaults, ProgramSnapshot& snapshot) noexcept {
  const StrukObject* root = stack.stackHead;
  for (const UndoBlobPtr& blob : snapshot.structograms) {
    if (root == nullptr) return false;
    try {
      if (!blob->Materialize(heap, defaults, root)) return false;
    } catch (const std::bad_alloc&) {
      return false;
    }
    root = root->below;
  }
  return root == nullptr;
}

ErrorCode RestoreProgram(Zelm& z, ProgramSnapshot& current, const ProgramSnapshot& target) {
  StructogramStack& stack = z.stack;
  const int activeBefore = IndexOf(stack, stack.active);
  const std::size_t liveCount = static_cast<std::size_t>(StructogramCount(stack));
  if (liveCount != current.structograms.size()) return kViewNoActiveStructogram;

  // Which live structogram each of the target's can stay; the others take the target's trees.
  const std::size_t count = target.structograms.size();
  std::vector<int> kept(count, -1);
  std::vector<bool> taken(liveCount, false);
  for (std::size_t j = 0; j < count; ++j) {
    const UndoBlob* wanted = target.structograms[j].get();
    int found = -1;
    if (j < liveCount && !taken[j] && current.structograms[j].get() == wanted) {
      found = static_cast<int>(j);
    }
    for (std::size_t i = 0; found < 0 && i < liveCount; ++i) {
      if (!taken[i] && current.structograms[i].get() == wanted) found = static_cast<int>(i);
    }
    if (found >= 0) {
      kept[j] = found;
      taken[static_cast<std::size_t>(found)] = true;
    } else if (wanted->Root() == nullptr) {
      return kViewNoActiveStructogram;  // a lent blob is always one of the current state's
    }
  }

  std::vector<ObjectPtr> next;
  next.reserve(count);
  std::vector<StrukObject*> fresh;
  fresh.reserve(count);
  std::vector<ObjectPtr> live = DetachStructograms(stack);
  // From here on nothing allocates.
  for (std::size_t j = 0; j < count; ++j) {
    if (kept[j] >= 0) {
      next.push_back(std::move(live[static_cast<std::size_t>(kept[j])]));
    } else {
      next.push_back(target.structograms[j]->Lend());
      fresh.push_back(next.back().get());
    }
  }
  AttachStructograms(stack, std::move(next));
  // A structogram that goes and that the current snapshot only lent gives it its tree.
  for (std::size_t i = 0; i < liveCount; ++i) {
    if (live[i] && current.structograms[i]->IsLent()) {
      current.structograms[i]->TakeOver(std::move(live[i]));
    }
  }
  live.clear();
  stack.programName = target.programName;

  for (StrukObject* root : fresh) {
    SetActive(stack, root);
    LayoutActive(z.layout, stack, true);
  }
  StrukObject* shown = !fresh.empty() ? fresh.front() : nullptr;
  if (shown == nullptr) {
    const int last = StructogramCount(stack) - 1;
    shown = StructogramAt(stack, std::clamp(target.active, 0, std::max(last, 0)));
  }
  SetActive(stack, shown);
  if (fresh.empty()) LayoutActive(z.layout, stack, true);

  const int shownIndex = IndexOf(stack, shown);
  if (shownIndex != activeBefore) {
    const bool sameAsTarget = shownIndex == target.active;
    z.view.sx = sameAsTarget ? target.scrollX : 0;
    z.view.sy = sameAsTarget ? target.scrollY : 0;
  }
  ClampScroll(z.screen);
  return kOk;
}

}  // namespace zelm
