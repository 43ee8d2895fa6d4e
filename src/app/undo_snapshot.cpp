#include "app/undo_snapshot.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "app/zelm.h"
#include "files/smd_output.h"
#include "files/smd_writer.h"
#include "layout/layout.h"
#include "layout/workspace_view.h"

namespace zelm {
namespace {

int IndexOf(const StructogramStack& stack, const StrukObject* root) {
  int index = 0;
  for (const StrukObject* r = stack.stackHead; r != nullptr; r = r->below, ++index) {
    if (r == root) return index;
  }
  return -1;
}

// A blob of `previous` with exactly these bytes: the one at the same place first.
UndoBlobPtr SharedBlob(const ProgramSnapshot* previous, std::size_t index, std::string_view bytes) {
  if (previous == nullptr) return nullptr;
  const std::vector<UndoBlobPtr>& blobs = previous->structograms;
  if (index < blobs.size() && blobs[index]->View() == bytes) return blobs[index];
  for (const UndoBlobPtr& blob : blobs) {
    if (blob->View() == bytes) return blob;
  }
  return nullptr;
}

}  // namespace

bool CaptureProgram(const StructogramStack& stack, CountingHeap& heap, const DefaultTexts& defaults,
                    const ProgramSnapshot* previous, ProgramSnapshot& out) noexcept {
  try {
    out = ProgramSnapshot{};
    out.programName = std::string(stack.programName.view());
    out.structograms.reserve(static_cast<std::size_t>(StructogramCount(stack)));
    // The structogram blocks need no settings; the writer only reads them for the file header.
    const SystemSettings system;
    const PrinterSettings printer;
    int index = 0;
    for (const StrukObject* root = stack.stackHead; root != nullptr; root = root->below, ++index) {
      if (root == stack.active) out.active = index;
      SmdOutput bytes;
      SmdWriter writer{bytes, system, printer};
      if (WriteStructogram(writer, root) != kOk) return false;
      UndoBlobPtr blob = SharedBlob(previous, static_cast<std::size_t>(index), bytes.Bytes());
      if (!blob) blob = UndoBlob::Make(heap, defaults, bytes.Bytes(), root);
      if (!blob) return false;
      out.structograms.push_back(std::move(blob));
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

ErrorCode RestoreProgram(Zelm& z, const ProgramSnapshot& current, const ProgramSnapshot& target) {
  StructogramStack& stack = z.stack;
  const int activeBefore = IndexOf(stack, stack.active);
  const std::size_t liveCount = static_cast<std::size_t>(StructogramCount(stack));
  if (liveCount != current.structograms.size()) return kViewNoActiveStructogram;

  // Which live structogram each of the target's can stay; the others are copied.
  const std::size_t count = target.structograms.size();
  std::vector<int> kept(count, -1);
  std::vector<bool> taken(liveCount, false);
  std::vector<ObjectPtr> copies;
  copies.reserve(count);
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
      continue;
    }
    ErrorCode code = kOk;
    ObjectPtr copy = CopyObject(z.struk, wanted->Root(), code);
    if (!copy) return code != kOk ? code : kStrukCreateFailed;
    copies.push_back(std::move(copy));
  }

  std::vector<ObjectPtr> next;
  next.reserve(count);
  std::vector<StrukObject*> fresh;
  fresh.reserve(copies.size());
  std::vector<ObjectPtr> live = DetachStructograms(stack);
  // From here on nothing allocates.
  std::size_t r = 0;
  for (std::size_t j = 0; j < count; ++j) {
    if (kept[j] >= 0) {
      next.push_back(std::move(live[static_cast<std::size_t>(kept[j])]));
    } else {
      fresh.push_back(copies[r].get());
      next.push_back(std::move(copies[r++]));
    }
  }
  AttachStructograms(stack, std::move(next));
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
