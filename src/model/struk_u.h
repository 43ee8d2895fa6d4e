#pragma once
// Struk_U: the structogram data tree. Creating a box of a kind with its record, initial values
// and the children the kind needs; inserting new boxes next to existing ones (a new box next to
// an UNDEFINED place holder replaces it); deleting with the column rules (a column never becomes
// empty, branch heads stay unless forced); deep copies. Every operation that creates something
// leaves the tree exactly as it was when memory runs out.
#include "model/default_texts.h"
#include "model/error_code.h"
#include "model/heap.h"
#include "model/object_kind.h"
#include "model/struk_object.h"

namespace zelm {

// Error numbers of the data tree.
enum StrukError : ErrorCode {
  kStrukCreateFailed = 1421,     // a box or one of its default children could not be created
  kStrukInsertNull = 1422,       // insertion relative to a null reference
  kStrukDeleteNull = 1423,       // deletion of a null node
  kStrukCopyInvalid = 1426,      // copy of a null node, or CopyChildren of a node without children
  kStrukNoRecord = 1428,         // a node without record
  kStrukInitNull = 1430,         // InitRecord on a null node
  kStrukInsertAboveHead = 1431,  // insertion above an XIF or XCASE
  kStrukDeleteHead = 1432,       // deletion of an XIF or XCASE without force
  kStrukTextNotStored = 1433,    // a text could not be stored
};

// What creating and resetting boxes needs: the heap for new boxes and the default texts.
struct StrukContext {
  Heap& heap;
  const DefaultTexts& defaults;
};

// A new box of the kind with its record, default values and default children; null and 1421 on
// any failure (nothing is left behind). Invalid kinds give 1421.
ObjectPtr CreateObject(StrukContext& ctx, ObjectKind kind, ErrorCode& code);
// (Re)sets the record to the kind's initial values; fields of the previous kind are freed.
// 1430 for null; 1433 if a default text (text, FOR's upper text, parameters of ROOT and
// PROCEDURE) could not be stored; PARALLEL's own text is exempt.
ErrorCode InitRecord(StrukContext& ctx, TreeNode* node, ObjectKind kind);

// A new box above / below the reference in its column; an UNDEFINED reference is replaced.
// 1422 for a null reference; InsertAbove gives 1431 above an XIF or XCASE.
StrukObject* InsertAbove(StrukContext& ctx, StrukObject* reference, ObjectKind kind,
                         ErrorCode& code);
StrukObject* InsertBelow(StrukContext& ctx, StrukObject* reference, ObjectKind kind,
                         ErrorCode& code);
// A new box as the head of a new last column of the parent; 1422 for a null parent. A CASE or
// PARALLEL that already has kMaxColumns columns takes no more (1421, nothing changes); the same
// holds for InsertColumnAfter.
StrukObject* AppendColumn(StrukContext& ctx, StrukObject* parent, ObjectKind kind, ErrorCode& code);
// A new column to the right of the column of `head`. Under an IF or CASE the column gets its
// XIF or XCASE head; the result is then the new box, or, when the box was an UNDEFINED that the
// head replaced, the fresh UNDEFINED below the head. 1422 for a null head.
StrukObject* InsertColumnAfter(StrukContext& ctx, StrukObject* head, ObjectKind kind,
                               ErrorCode& code);

// Deletes a box with its subtree. Without force an XIF or XCASE is refused (1432), and the last
// box of a column that is alone in it or sits right below a branch head is reset to an UNDEFINED
// instead of removed. 1423 for null.
ErrorCode DeleteObject(StrukContext& ctx, bool force, StrukObject* node);
// Deletes the node and every element below it in its column; without force a branch head given
// as start is kept and deletion starts below it. 1423 for null. Stops at the first error.
ErrorCode DeleteColumnFrom(StrukContext& ctx, StrukObject* node, bool force);
// DeleteColumnFrom on the head of every child column, left to right; 1423 for null.
ErrorCode DeleteChildren(StrukContext& ctx, StrukObject* node, bool force);

// Deep copy of the box and its subtree, not linked anywhere; 1426 for null.
ObjectPtr CopyObject(StrukContext& ctx, const StrukObject* node, ErrorCode& code);
// Deep copy of the node and every element below it, as a new chain; 1426 for null.
ObjectPtr CopyColumnFrom(StrukContext& ctx, const StrukObject* node, ErrorCode& code);
// Deep copy of all child columns as a new list of columns; 1426 for null or no children.
ObjectPtr CopyChildren(StrukContext& ctx, const StrukObject* node, ErrorCode& code);

}  // namespace zelm
