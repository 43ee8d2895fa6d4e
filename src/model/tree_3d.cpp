// Tree_3D: linking and unlinking nodes and columns of the pointer tree.
#include "model/tree_3d.h"

#include "model/column_index.h"

namespace zelm {

// Siblings and elements are handled by the two loops and only children by recursion, so the stack
// depth follows the nesting of boxes, not the length of a column. Links of neighbours are not
// repaired: whatever is passed must already be out of the tree.
void FreeDetached(StrukObject* node) noexcept {
  while (node != nullptr) {
    StrukObject* nextColumn = node->rightColumn;
    for (StrukObject* element = node; element != nullptr;) {
      // Both onward links, this one and nextColumn, are saved before the element that holds them
      // is deleted.
      StrukObject* next = element->below;
      FreeDetached(element->firstChild);
      LeaveColumnIndex(element);
      HeapDelete(*element->heap, element);
      element = next;
    }
    node = nextColumn;
  }
}

ObjectPtr NewNode(Heap& heap, ErrorCode& code) {
  ObjectPtr node(HeapNew<StrukObject>(heap, heap));
  code = node ? kOk : kTreeNoMemory;
  return node;
}

// Marks the box itself and then each ancestor up to the root; null does nothing. Callers that
// unlink must pass the parent while the link to it still exists.
void MarkLayoutChanged(StrukObject* box) noexcept {
  for (; box != nullptr; box = box->parent) {
    box->layoutCache.changed = true;
    box->undoTwin.MarkChanged();
    if (ColumnChunk* chunk = box->layoutCache.chunk) MarkChunkDirty(chunk);
  }
}

// Only the node's own fields change: neighbours that point to it must be repaired by the caller.
// firstChild is kept, so the subtree stays with the node.
ErrorCode ClearLinks(TreeNode* node) {
  if (node == nullptr) return kTreeClearNull;
  node->parent = nullptr;
  node->leftColumn = nullptr;
  node->rightColumn = nullptr;
  node->above = nullptr;
  node->below = nullptr;
  return kOk;
}

ErrorCode UnlinkNode(TreeNode* node, ObjectPtr& detached) {
  if (node == nullptr) return kTreeUnlinkNull;
  MarkLayoutChanged(node->parent);
  LeaveColumnIndex(node);
  // The only element of a column takes the column with it, so the list of columns has to be closed
  // as well.
  if (node->above == nullptr && node->below == nullptr) {
    ErrorCode code = UnlinkColumn(node, detached);
    ClearLinks(node);
    return code;
  }
  if (node->below == nullptr) {
    node->above->below = nullptr;
  } else if (node->above == nullptr) {
    // The element below takes the node's place as column head.
    TreeNode* next = node->below;
    // Only a column's head carries the column links, so they pass to the new head. With columns A,
    // B, C and b below B, unlinking B leaves A, b, C.
    next->leftColumn = node->leftColumn;
    next->rightColumn = node->rightColumn;
    if (next->leftColumn != nullptr) next->leftColumn->rightColumn = next;
    if (next->rightColumn != nullptr) next->rightColumn->leftColumn = next;
    if (node->parent != nullptr && node->parent->firstChild == node) {
      node->parent->firstChild = next;
    }
    next->above = nullptr;
  } else {
    node->above->below = node->below;
    node->below->above = node->above;
  }
  // FreeDetached follows below and rightColumn, so a link left here would lead it to elements that
  // are still in the tree.
  ClearLinks(node);
  detached.reset(node);
  return kOk;
}

ErrorCode UnlinkColumn(TreeNode* node, ObjectPtr& detached) {
  if (node == nullptr) return kTreeUnlinkNull;
  // Any element of the column may be given; the whole column is detached from its head down.
  TreeNode* head = ColumnHead(node);
  TreeNode* parent = head->parent;
  MarkLayoutChanged(parent);
  TreeNode* left = head->leftColumn;
  TreeNode* right = head->rightColumn;
  if (left == nullptr && right == nullptr) {
    // With no column left the parent has no children, which is the condition that ends the loop in
    // FreeChildren.
    if (parent != nullptr && parent->firstChild == head) parent->firstChild = nullptr;
  } else if (right == nullptr) {
    left->rightColumn = nullptr;
  } else if (left == nullptr) {
    if (parent != nullptr) parent->firstChild = right;
    right->leftColumn = nullptr;
  } else {
    left->rightColumn = right;
    right->leftColumn = left;
  }
  head->parent = nullptr;
  head->leftColumn = nullptr;
  head->rightColumn = nullptr;
  head->above = nullptr;
  // The above and below links inside the column stay, so it leaves as one chain; the parent has to
  // be cleared in each element.
  for (TreeNode* element = head; element != nullptr; element = element->below) {
    LeaveColumnIndex(element);
    element->parent = nullptr;
  }
  detached.reset(head);
  return kOk;
}

ErrorCode FreeNode(TreeNode*& node) {
  if (node == nullptr) return kTreeFreeNull;
  // The children go first, while the node is still linked.
  FreeChildren(node);
  ObjectPtr detached;
  UnlinkNode(node, detached);
  detached.reset();
  // The caller's own pointer is cleared, so pass a local variable. A link field such as firstChild
  // may just have been set to the next element by UnlinkNode and would lose it here.
  node = nullptr;
  return kOk;
}

ErrorCode FreeColumn(TreeNode*& node) {
  if (node == nullptr) return kTreeFreeNull;
  // Going from the bottom up, the head stays head until it is alone, so no column links are handed
  // over on the way. The last FreeNode then removes the column from its list.
  for (TreeNode* element = ColumnLast(node); element != nullptr;) {
    TreeNode* up = element->above;
    FreeNode(element);
    element = up;
  }
  node = nullptr;
  return kOk;
}

ErrorCode FreeChildren(TreeNode* node) {
  if (node == nullptr) return kTreeFreeNull;
  while (node->firstChild != nullptr) {
    // Each pass removes the rightmost column, so firstChild stays valid until the last one goes.
    TreeNode* last = LastColumn(node);
    FreeColumn(last);
  }
  return kOk;
}

ErrorCode LinkAbove(ObjectPtr&& chain, TreeNode* node) {
  // A chain of more than one column is refused because its column links would be overwritten
  // below. Ownership is released only after this check, so on refusal the caller still holds the
  // chain.
  if (!chain || node == nullptr || chain->rightColumn != nullptr) return kTreeLinkNull;
  TreeNode* head = chain.release();
  TreeNode* end = ColumnLast(head);
  for (TreeNode* element = head; element != nullptr; element = element->below) {
    element->parent = node->parent;
  }
  MarkLayoutChanged(node->parent);
  if (node->above != nullptr) {
    node->above->below = head;
  } else {
    // The chain head takes the node's place in the list of columns.
    head->leftColumn = node->leftColumn;
    head->rightColumn = node->rightColumn;
    if (head->leftColumn != nullptr) head->leftColumn->rightColumn = head;
    if (head->rightColumn != nullptr) head->rightColumn->leftColumn = head;
    if (node->parent != nullptr && node->parent->firstChild == node) {
      node->parent->firstChild = head;
    }
    // The node is no longer a head and must not keep column links.
    node->leftColumn = nullptr;
    node->rightColumn = nullptr;
  }
  // This must read node->above before it is redirected to the chain's end two lines down.
  head->above = node->above;
  end->below = node;
  node->above = end;
  // Runs upwards so that each element is joined next to one that has had its turn. For X, Y put
  // between P and N, Y joins at N, then X at Y, and the loop stops at P, which head->above now
  // names.
  for (TreeNode* element = end; element != head->above; element = element->above)
    JoinColumnIndex(element, element->below);
  return kOk;
}

ErrorCode LinkBelow(ObjectPtr&& chain, TreeNode* node) {
  if (!chain || node == nullptr || chain->rightColumn != nullptr) return kTreeLinkNull;
  TreeNode* head = chain.release();
  TreeNode* end = ColumnLast(head);
  for (TreeNode* element = head; element != nullptr; element = element->below) {
    element->parent = node->parent;
  }
  MarkLayoutChanged(node->parent);
  // Kept because node->below is about to change; it is also where the join loop stops. The column
  // links need no care, since the node stays in front of the chain.
  TreeNode* oldBelow = node->below;
  if (oldBelow != nullptr) oldBelow->above = end;
  head->above = node;
  end->below = oldBelow;
  node->below = head;
  for (TreeNode* element = head; element != oldBelow; element = element->below)
    JoinColumnIndex(element, node);
  return kOk;
}

ErrorCode AppendColumns(ObjectPtr&& columns, TreeNode* node) {
  if (!columns || node == nullptr) return kTreeLinkNull;
  TreeNode* first = columns.release();
  // Several columns are allowed here, so the new parent is set in every element of each of them.
  for (TreeNode* head = first; head != nullptr; head = head->rightColumn) {
    for (TreeNode* element = head; element != nullptr; element = element->below) {
      LeaveColumnIndex(element);
      element->parent = node;
    }
  }
  MarkLayoutChanged(node);
  // Looked up before the new columns are attached; afterwards it would find the last of the new
  // ones. It is null for a parent without children.
  TreeNode* last = LastColumn(node);
  if (last == nullptr) {
    node->firstChild = first;
  } else {
    last->rightColumn = first;
  }
  first->leftColumn = last;
  return kOk;
}

ErrorCode LinkColumnAfter(ObjectPtr&& column, TreeNode* head) {
  if (!column || head == nullptr || column->rightColumn != nullptr) return kTreeLinkNull;
  // Any element of the left column may be given. The new column is never the first one, so
  // firstChild needs no change.
  TreeNode* left = ColumnHead(head);
  TreeNode* added = column.release();
  for (TreeNode* element = added; element != nullptr; element = element->below) {
    LeaveColumnIndex(element);
    element->parent = left->parent;
  }
  MarkLayoutChanged(left->parent);
  added->leftColumn = left;
  // The right neighbour is copied before left->rightColumn is overwritten, or the columns beyond
  // it would be lost.
  added->rightColumn = left->rightColumn;
  if (left->rightColumn != nullptr) left->rightColumn->leftColumn = added;
  left->rightColumn = added;
  return kOk;
}

TreeNode* ColumnHead(TreeNode* node) {
  while (node != nullptr && node->above != nullptr) node = node->above;
  return node;
}

const TreeNode* ColumnHead(const TreeNode* node) {
  while (node != nullptr && node->above != nullptr) node = node->above;
  return node;
}

TreeNode* ColumnLast(TreeNode* node) {
  while (node != nullptr && node->below != nullptr) node = node->below;
  return node;
}

TreeNode* LastColumn(TreeNode* node) {
  if (node == nullptr) return nullptr;
  TreeNode* head = node->firstChild;
  while (head != nullptr && head->rightColumn != nullptr) head = head->rightColumn;
  return head;
}

int ColumnCountOf(const TreeNode* node) {
  int count = 0;
  if (node == nullptr) return 0;
  for (const TreeNode* head = node->firstChild; head != nullptr; head = head->rightColumn) ++count;
  return count;
}

// Counts from the given element downwards, so it is the full length only when given the head.
int ColumnLength(const TreeNode* head) {
  int count = 0;
  for (; head != nullptr; head = head->below) ++count;
  return count;
}

TreeNode* ChildColumn(TreeNode* node, int k) {
  if (node == nullptr || k < 0) return nullptr;
  TreeNode* head = node->firstChild;
  // k counts from 0. With two columns, k = 1 gives the second, and k = 2 steps past it to null.
  for (; head != nullptr && k > 0; --k) head = head->rightColumn;
  return head;
}

}  // namespace zelm
