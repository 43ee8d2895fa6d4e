// Marks, moves and sorting of the structogram chain.
#include "overview/stack_order.h"

#include <algorithm>
#include <string_view>

namespace zelm {
namespace {

// Reads and changes the chain of structograms that hangs from stackHead and is linked through
// below. Marks are a flag in each root record, and the functions here read the selection from it
// afresh on each call. Reordering takes two steps: PlanMoveMarked or SortedOrder computes a list
// of pointers without touching the chain, so the caller can compare it with StackOrder and record
// an undo step, and ApplyOrder then relinks the chain to match.
std::string_view NameOf(const StrukObject* root) {
  const ObjectName* name = root->record.Name();
  return name != nullptr ? name->view() : std::string_view();
}

// Character-code order: the bytes compared as unsigned values (umlauts after the letters).
bool NameLess(const StrukObject* a, const StrukObject* b) {
  const std::string_view x = NameOf(a);
  const std::string_view y = NameOf(b);
  // A plain char may be signed, and bytes from 0x80 would then sort before the letters. Upper case
  // comes before lower case, and a name before its own extensions.
  return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
    return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
  });
}

}  // namespace

// A null pointer or a record without a root part counts as unmarked; SetMarked ignores both in the
// same way.
bool IsMarked(const StrukObject* root) {
  const RootFields* fields = root != nullptr ? root->record.RootPart() : nullptr;
  return fields != nullptr && fields->marked;
}

void SetMarked(StrukObject* root, bool marked) {
  RootFields* fields = root != nullptr ? root->record.RootPart() : nullptr;
  if (fields != nullptr) fields->marked = marked;
}

StructogramOrder StackOrder(const StructogramStack& stack) {
  StructogramOrder order;
  for (StrukObject* r = stack.stackHead; r != nullptr; r = r->below) order.push_back(r);
  return order;
}

StructogramOrder MarkedStructograms(const StructogramStack& stack) {
  StructogramOrder marked;
  for (StrukObject* r = stack.stackHead; r != nullptr; r = r->below) {
    if (IsMarked(r)) marked.push_back(r);
  }
  return marked;
}

int MarkedCount(const StructogramStack& stack) {
  int count = 0;
  for (const StrukObject* r = stack.stackHead; r != nullptr; r = r->below) {
    if (IsMarked(r)) ++count;
  }
  return count;
}

void ClearMarks(StructogramStack& stack) {
  for (StrukObject* r = stack.stackHead; r != nullptr; r = r->below) SetMarked(r, false);
}

// Both ends are included and may come in either order: 5 and 2 mark 2 to 5. Marks outside the
// range are removed.
void MarkRange(StructogramStack& stack, int from, int to) {
  if (from > to) std::swap(from, to);
  int k = 0;
  for (StrukObject* r = stack.stackHead; r != nullptr; r = r->below, ++k) {
    SetMarked(r, k >= from && k <= to);
  }
}

MovePlan PlanMoveMarked(const StructogramStack& stack, int target) {
  MovePlan plan;
  const StructogramOrder all = StackOrder(stack);
  if (all.empty()) return plan;
  const int n = static_cast<int>(all.size());
  // The moved ones go in front of the structogram at `insertBefore` of the unmarked ones
  // (n: behind all of them).
  const StrukObject* before = nullptr;  // null: at the end
  if (target >= 0 && target < n) {
    const StrukObject* t = all[target];
    if (IsMarked(t)) {
      if (target == 0) {
        plan.refusal = MoveRefusal::kFirstMarked;
        return plan;
      }
      if (IsMarked(all[target - 1])) {
        plan.refusal = MoveRefusal::kBetweenMarked;
        return plan;
      }
      // Behind the one above t: in front of the first unmarked one that follows it.
      before = nullptr;
      // Example: in A, B*, C, D* (marked with a star) a drop on B finds C, and the result is A, B,
      // D, C.
      for (int k = target; k < n; ++k) {
        if (!IsMarked(all[k])) {
          before = all[k];
          break;
        }
      }
    } else {
      before = t;
    }
  } else if (IsMarked(all.back())) {
    // A target outside the list means the end, which is refused when the last structogram is
    // itself being moved.
    plan.refusal = MoveRefusal::kLastMarked;
    return plan;
  }
  StructogramOrder moved;
  StructogramOrder rest;
  // Both parts keep their stack order, so scattered marked ones end up together without changing
  // their sequence.
  for (StrukObject* r : all) (IsMarked(r) ? moved : rest).push_back(r);
  // The search succeeds, since a non-null before is an unmarked structogram and so is in rest.
  const auto at = before == nullptr ? rest.end() : std::find(rest.begin(), rest.end(), before);
  rest.insert(at, moved.begin(), moved.end());
  plan.order = std::move(rest);
  return plan;
}

// Sorted names go back into the places the chosen ones held, so unmarked ones do not move: C*, B,
// A* becomes A, B, C.
StructogramOrder SortedOrder(const StructogramStack& stack, bool onlyMarked, bool descending) {
  StructogramOrder order = StackOrder(stack);
  std::vector<std::size_t> places;
  StructogramOrder sorted;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (!onlyMarked || IsMarked(order[k])) {
      places.push_back(k);
      sorted.push_back(order[k]);
    }
  }
  if (descending) {
    // Swapping the arguments instead of reversing the result keeps equal names in stack order here
    // too.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const StrukObject* a, const StrukObject* b) { return NameLess(b, a); });
  } else {
    std::stable_sort(sorted.begin(), sorted.end(), NameLess);
  }
  for (std::size_t k = 0; k < places.size(); ++k) order[places[k]] = sorted[k];
  return order;
}

ErrorCode ApplyOrder(StructogramStack& stack, const StructogramOrder& order) {
  StrukObject* previous = nullptr;
  for (StrukObject* root : order) {
    // After each turn the chain from its head to previous matches the start of order, so just the
    // misplaced ones are relinked. From A, B, C to C, A, B only C moves. An error returns at once
    // and leaves the earlier moves in place.
    const bool inPlace = previous == nullptr ? root == stack.stackHead : previous->below == root;
    if (!inPlace) {
      ObjectPtr detached;
      ErrorCode code = UnlinkStructogram(stack, root, detached);
      if (code != kOk) return code;
      code = previous == nullptr ? LinkStructogramAbove(stack, std::move(detached), stack.stackHead)
                                 : LinkStructogramBelow(stack, std::move(detached), previous);
      if (code != kOk) return code;
    }
    previous = root;
  }
  return kOk;
}

}  // namespace zelm
