/*
 * Turns the live stack of structograms into a snapshot and back. Capturing freezes each root in
 * stack order and leaves its twin pointing at the snapshot's frozen box; restoring reads those
 * twins to tell which live structograms already match. A restore first pairs each wanted
 * structogram with a live one or with none, then prepares patches and new trees, and only then
 * swaps the stack's contents and lays out what changed.
 */
#include "app/undo_snapshot.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/undo_frozen.h"
#include "app/zelm.h"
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

// Comparing addresses is enough for an unmarked box, which equals its twin; a marked one still
// carries its old twin, so the mark has to be checked too.
bool IsTwin(const StrukObject* root, const FrozenBox* frozen) {
  return !root->undoTwin.Changed() && TwinOf(root) == frozen;
}

// How one structogram of the target comes about: a live one kept or patched, or a new one.
struct Plan {
  int live = -1;
  std::unique_ptr<StructogramPatch> patch;
  ObjectPtr fresh;
};

}  // namespace

// The scroll position and label stay at their defaults here. On false, out has already been reset
// and may hold only part of the program.
bool CaptureProgram(StructogramStack& stack, CountingHeap& heap, ProgramSnapshot& out) noexcept {
  try {
    out = ProgramSnapshot{};
    out.programName = std::string(stack.programName.view());
    out.structograms.reserve(static_cast<std::size_t>(StructogramCount(stack)));
    int index = 0;
    for (StrukObject* root = stack.stackHead; root != nullptr; root = root->below, ++index) {
      if (root == stack.active) out.active = index;
      out.structograms.push_back(FreezeStructogram(heap, root));
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

ErrorCode RestoreProgram(Zelm& z, const ProgramSnapshot& target) {
  StructogramStack& stack = z.stack;
  const int activeBefore = IndexOf(stack, stack.active);
  std::vector<StrukObject*> roots;
  for (StrukObject* r = stack.stackHead; r != nullptr; r = r->below) roots.push_back(r);
  const std::size_t liveCount = roots.size();

  // Which live structogram each of the target's comes from: one that is it already, else one of
  // the same name, else the one at its place; the rest are built new.
  const std::size_t count = target.structograms.size();
  std::vector<Plan> plans(count);
  std::vector<bool> taken(liveCount, false);
  auto take = [&](std::size_t j, std::size_t i) {
    plans[j].live = static_cast<int>(i);
    taken[i] = true;
  };
  // Exact matches are claimed in a full pass before names are tried, so that no target takes by
  // name a structogram that a later one matches exactly. With live A, B, C and target B, C, target
  // 0 gets live 1, target 1 gets live 2, and A stays untaken.
  for (std::size_t j = 0; j < count; ++j) {
    const FrozenBox* wanted = target.structograms[j].get();
    if (j < liveCount && !taken[j] && IsTwin(roots[j], wanted)) {
      take(j, j);
      continue;
    }
    for (std::size_t i = 0; i < liveCount; ++i) {
      if (!taken[i] && IsTwin(roots[i], wanted)) {
        take(j, i);
        break;
      }
    }
  }
  for (std::size_t j = 0; j < count; ++j) {
    if (plans[j].live >= 0) continue;
    const FrozenBox& wanted = *target.structograms[j];
    for (std::size_t i = 0; i < liveCount && plans[j].live < 0; ++i) {
      const ObjectName* name = roots[i]->record.Name();
      if (!taken[i] && name != nullptr && name->view() == wanted.Name()) take(j, i);
    }
    if (plans[j].live < 0 && j < liveCount && !taken[j]) take(j, j);
  }

  // Everything that takes memory, before anything changes.
  std::vector<ObjectPtr> next;
  next.reserve(count);
  for (std::size_t j = 0; j < count; ++j) {
    Plan& plan = plans[j];
    if (plan.live >= 0) {
      // A null patch means the live structogram already matches; it is then moved over as it is
      // and not listed in changed.
      plan.patch = StructogramPatch::Prepare(z.struk, roots[static_cast<std::size_t>(plan.live)],
                                             target.structograms[j]);
    } else {
      plan.fresh = StructogramPatch::Thaw(z.struk, target.structograms[j]);
    }
  }
  std::vector<ObjectPtr> live = DetachStructograms(stack);
  // From here on nothing allocates.
  std::vector<StrukObject*> changed;
  changed.reserve(count);
  for (std::size_t j = 0; j < count; ++j) {
    Plan& plan = plans[j];
    if (plan.live >= 0) {
      next.push_back(std::move(live[static_cast<std::size_t>(plan.live)]));
      if (plan.patch) {
        plan.patch->Apply();
        changed.push_back(next.back().get());
      }
    } else {
      next.push_back(std::move(plan.fresh));
      changed.push_back(next.back().get());
    }
  }
  AttachStructograms(stack, std::move(next));
  live.clear();  // the structograms the target lacks
  stack.programName = target.programName;

  for (StrukObject* root : changed) {
    SetActive(stack, root);
    RelayoutActive(z.layout, stack);
  }
  StrukObject* shown = !changed.empty() ? changed.front() : nullptr;
  if (shown == nullptr) {
    const int last = StructogramCount(stack) - 1;
    // An empty stack gives last = -1; std::max lifts the upper bound to 0, because std::clamp
    // needs low <= high.
    shown = StructogramAt(stack, std::clamp(target.active, 0, std::max(last, 0)));
  }
  SetActive(stack, shown);
  if (changed.empty()) RelayoutActive(z.layout, stack);

  const int shownIndex = IndexOf(stack, shown);
  // Places in the stack are compared: if place 2 was active and place 0 is shown now, the target's
  // scroll is used when its active is 0, otherwise the view returns to the origin.
  if (shownIndex != activeBefore) {
    const bool sameAsTarget = shownIndex == target.active;
    z.view.sx = sameAsTarget ? target.scrollX : 0;
    z.view.sy = sameAsTarget ? target.scrollY : 0;
  }
  ClampScroll(z.screen);
  return kOk;
}

}  // namespace zelm
