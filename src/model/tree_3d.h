#pragma once
// Tree_3D: the pointer tree. Nodes are arranged as an ordered list of child columns per node,
// each column a vertical chain; these operations create, unlink, link and free nodes and never
// look into a node's record. Ownership follows struk_object.h: a node that leaves a tree comes
// back as an ObjectPtr, and a chain that goes into a tree is handed over as an ObjectPtr, which
// is emptied only when the link succeeds.
#include "model/error_code.h"
#include "model/heap.h"
#include "model/struk_object.h"

namespace zelm {

// Error numbers of the pointer tree.
enum TreeError : ErrorCode {
  kTreeNoMemory = 1501,    // no memory for a node
  kTreeFreeNull = 1503,    // freeing a null node
  kTreeClearNull = 1504,   // clearing a null node
  kTreeUnlinkNull = 1505,  // unlinking a null node
  kTreeLinkNull = 1507,    // linking with a null (or unusable) argument
};

// A node with all links null and an UNDEFINED record; null and 1501 when memory is short.
ObjectPtr NewNode(Heap& heap, ErrorCode& code);

// Nulls parent, leftColumn, rightColumn, above and below; keeps firstChild and the record.
ErrorCode ClearLinks(TreeNode* node);

// Takes the node out of its column (alone in it: the whole column goes, see UnlinkColumn) and
// clears its links. The node comes back owned by `detached` (with its children).
// A parentless column head (a ROOT at the top of the stack, the head of a detached chain) is
// replaced by the node below it; whoever holds the old head must take the new one.
ErrorCode UnlinkNode(TreeNode* node, ObjectPtr& detached);
// Takes the whole column that holds the node out of its parent's list of columns and clears the
// parent of every element; the column (its head) comes back owned by `detached`.
ErrorCode UnlinkColumn(TreeNode* node, ObjectPtr& detached);

// Frees the node's children, unlinks the node, frees it (record included) and nulls the
// reference.
ErrorCode FreeNode(TreeNode*& node);
// Frees every element of the column that holds the node, bottom to top; null afterwards.
ErrorCode FreeColumn(TreeNode*& node);
// Frees the child columns from the rightmost to the leftmost; firstChild is null afterwards.
ErrorCode FreeChildren(TreeNode* node);

// Inserts a vertical chain (its head and everything below) above / below the node; the chain's
// elements get the node's parent. 1507 if either is null or the chain is a list of columns.
ErrorCode LinkAbove(ObjectPtr&& chain, TreeNode* node);
ErrorCode LinkBelow(ObjectPtr&& chain, TreeNode* node);
// Appends a list of columns (heads linked left to right) after the node's last child column and
// makes the node parent of all their elements. 1507 if either is null.
ErrorCode AppendColumns(ObjectPtr&& columns, TreeNode* node);
// Inserts one column to the right of the column that holds `head` (normally its head); the new
// column's elements get that column's parent. 1507 if either is null or `column` is a list.
ErrorCode LinkColumnAfter(ObjectPtr&& column, TreeNode* head);

// Walking helpers.
TreeNode* ColumnHead(TreeNode* node);  // first element of the node's column
const TreeNode* ColumnHead(const TreeNode* node);
TreeNode* ColumnLast(TreeNode* node);          // last element of the node's column
TreeNode* LastColumn(TreeNode* node);          // head of the node's rightmost child column
int ColumnCountOf(const TreeNode* node);       // number of child columns
int ColumnLength(const TreeNode* head);        // elements from head downwards
TreeNode* ChildColumn(TreeNode* node, int k);  // head of child column k (0-based) or null

}  // namespace zelm
