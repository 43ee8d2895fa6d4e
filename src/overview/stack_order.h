#pragma once
// The order and the marks of the structograms in the stack dialog: the marked ones, moving the
// marked ones to another place, sorting by name, and putting the chain into a computed order.
// The new orders are computed first, so that the dialog changes the program (and records an
// undo step) only when the order really changes.
#include <vector>

#include "model/error_code.h"
#include "model/structogram_stack.h"

namespace zelm {

using StructogramOrder = std::vector<StrukObject*>;

// The mark of a ROOT (false for anything else).
bool IsMarked(const StrukObject* root);
void SetMarked(StrukObject* root, bool marked);

// The ROOTs from stackHead down.
StructogramOrder StackOrder(const StructogramStack& stack);
// The marked ROOTs in stack order.
StructogramOrder MarkedStructograms(const StructogramStack& stack);
int MarkedCount(const StructogramStack& stack);
void ClearMarks(StructogramStack& stack);
// Marks exactly the ROOTs at the indices from..to (either order; clipped to the stack).
void MarkRange(StructogramStack& stack, int from, int to);

enum class MoveRefusal {
  kNone,
  kFirstMarked,    // the target is the first structogram and it is marked
  kBetweenMarked,  // the target and the one above it are marked
  kLastMarked,     // the target lies behind the last structogram, which is marked
};

struct MovePlan {
  MoveRefusal refusal = MoveRefusal::kNone;
  StructogramOrder order;  // the stack order after the move (empty when refused)
};

// Where the marked structograms go when dropped on index `target` (0-based; at or beyond the
// end: behind the last one): before the structogram there, or, when that one is marked, behind
// the one above it. The moved ones keep their order.
MovePlan PlanMoveMarked(const StructogramStack& stack, int target);

// The order after sorting by name in character-code order, ascending or descending; with
// onlyMarked the marked ones are sorted among their own places and the others stay. Names that
// compare equal keep their order.
StructogramOrder SortedOrder(const StructogramStack& stack, bool onlyMarked, bool descending);

// Relinks the chain into `order`, which must hold exactly the stack's ROOTs; stackHead follows.
ErrorCode ApplyOrder(StructogramStack& stack, const StructogramOrder& order);

}  // namespace zelm
