#pragma once
// StrukObject: one box of a structogram, the node of the pointer tree together with its record.
//
// Node, record and ownership:
// - A StrukObject is one heap block: the six tree links, the ObjectRecord (the node's payload)
//   and the Heap it came from. Node and record are created and destroyed together.
// - The links are plain pointers, exactly the links that the tree operations maintain and that
//   the layout, drawing, file format and editing walk: `firstChild` is the head of the leftmost
//   child column, column heads are chained by `leftColumn`/`rightColumn`, a column is the chain
//   of `below` links from its head, `above` points back up, and every element of a child column
//   has `parent` set to its owner. ROOTs have no parent; the stack chains them by above/below.
// - A box inside a tree is owned by that tree: freeing a box frees its child columns. A box or
//   chain outside any tree (a new box, a copy, the clipboard, a list of columns, an unlinked
//   node) is always held by an ObjectPtr, which frees it, its chain below, the columns to its
//   right and all their children. Linking an ObjectPtr into a tree hands ownership to the tree.
//   The StructogramStack owns its chain of ROOTs.
// Only the operations of tree_3d.h and struk_u.h change links; everyone else reads them.
#include <memory>

#include "model/heap.h"
#include "model/layout_cache.h"
#include "model/object_record.h"
#include "model/undo_twin.h"

namespace zelm {

// The fields lie in the order of their use. A layout pass reads, for every box, the three links
// it walks, the layout's memory, the box sizes and the kind: these come first, within the first
// 128 bytes (two cache lines of a block that starts on a line, as the program heap places
// boxes), so that passes 2 to 4 touch no more of a statement. The text extents and the text
// follow for pass 1, then the kind's fields, the links that only editing follows, and last the
// undo history's twin.
struct StrukObject {
  explicit StrukObject(Heap& heap) : record(heap), heap(&heap) {}
  StrukObject(const StrukObject&) = delete;
  StrukObject& operator=(const StrukObject&) = delete;

  StrukObject* below = nullptr;        // next element of the same column; null on the last
  StrukObject* firstChild = nullptr;   // head of the leftmost child column
  StrukObject* rightColumn = nullptr;  // head of the column to the right (on column heads only)
  // The layout's memory of this box (not part of the record).
  LayoutCache layoutCache;
  ObjectRecord record;                // the payload
  StrukObject* parent = nullptr;      // owner of this node's column; null for ROOTs and detached
  StrukObject* leftColumn = nullptr;  // head of the column to the left (on column heads only)
  StrukObject* above = nullptr;       // previous element of the same column; null on the head
  Heap* heap;                         // where this block came from
  // The undo history's frozen copy of the box (not part of the record).
  UndoTwin undoTwin;

  ObjectKind kind() const { return record.kind; }
};

// The tree-node name of the pointer-tree operations.
using TreeNode = StrukObject;

// Frees a detached node with everything it reaches through below, rightColumn and firstChild.
// The node must not be linked into a tree (parent, above and leftColumn null).
void FreeDetached(StrukObject* node) noexcept;

struct ObjectDeleter {
  void operator()(StrukObject* node) const noexcept { FreeDetached(node); }
};

// Owner of a box, chain or list of columns outside any tree.
using ObjectPtr = std::unique_ptr<StrukObject, ObjectDeleter>;

}  // namespace zelm
