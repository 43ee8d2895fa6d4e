#pragma once
// Checks and descriptions of trees for tests of every subsystem. The checks return an empty
// string when all invariants hold, else a description of the first violation found:
// links consistent both ways, parent links right, every column non-empty, the column counts of
// each kind (ROOT and loops one, IF two), XIF/XCASE exactly at the top of IF/CASE columns with
// something below them, no ROOT inside a tree, a valid kind with matching fields, a text on every
// box, a column table on CASE and PARALLEL, no node reached twice.
#include <string>

#include "model/structogram_stack.h"
#include "model/struk_object.h"

namespace zelm {

// Only the links of a subtree, whatever its kinds: both directions agree, parents are right,
// column links only on heads, no node reached twice.
std::string CheckLinks(const StrukObject* box);
// A box and its subtree (the box may sit in a column; its own neighbours are checked for
// consistency only).
std::string CheckObject(const StrukObject* box);
// A detached chain (the clipboard, a copy): parent null, no column links, each box checked.
std::string CheckChain(const StrukObject* head);
// The whole stack: a chain of ROOTs, each a valid structogram, active one of them.
std::string CheckStack(const StructogramStack& stack);

// Shape of a subtree, kinds only, for table-driven expectations:
// "IF[XIF UNDEFINED|XIF UNDEFINED]" (columns in brackets, separated by "|").
std::string DescribeShape(const StrukObject* box);
// Shape of a chain: the boxes from head downwards, separated by blanks.
std::string DescribeChainShape(const StrukObject* head);
// Every record field (layout results included) and the shape, to compare two trees exactly.
std::string DescribeTree(const StrukObject* box);
// The lines of a text joined by "\n".
std::string TextString(const TextLines& text);

}  // namespace zelm
