#pragma once
// LayoutCache: what the layout remembers of a box between two runs, so that a run after an edit
// can keep every part of the tree that the edit cannot reach. It holds the figures each of the
// four passes saw and reported for the box, the settings they belong to, and whether the box or
// anything below it changed since. It is not part of the record: copies, files and undo steps
// never carry it, and a box starts changed.
#include <array>
#include <cstdint>

#include "model/object_kind.h"

namespace zelm {

struct StrukObject;
struct ColumnChunk;

struct LayoutCache {
  std::uint64_t signature = 0;         // the layout settings the figures belong to; 0: none
  std::array<long long, 4> natural{};  // pass 1's report to the column
  // The box's width, height, widthOut and heightOut entering pass 2; its heights after pass 3
  // and entering pass 4 (the widths stay those entering pass 2).
  std::array<std::int32_t, 4> entry2{};
  std::array<std::int32_t, 2> heights3{};
  std::array<std::int32_t, 2> heights4{};
  bool changed = true;    // the box, its texts or anything below it changed since its last layout
  bool hadError = false;  // (ROOT) the last run reported an error
  // Within one run: pass 1 kept the box's subtree as it was; pass 2 kept it too.
  bool kept1 = false;
  bool kept2 = false;
  // Within a full run: pass 4 already laid out the box and its subtree, right after its pass 3.
  bool done4 = false;
  // The record's kind as pass 1 last saw it, for passes 2 to 4: it lies on a line they read
  // anyway, where the record's lies on the next one.
  ObjectKind kind = ObjectKind::kUndefined;
  // The chunk of its column's index that the box belongs to (model/column_index.h); null in a
  // column without one.
  ColumnChunk* chunk = nullptr;
};

// Marks a box and every box it lies in as changed, for the layout and for the undo history
// (UndoTwin::changed). Tree operations call it for the owner of
// every column they change; an operation that changes a record (a text, a size, a name, the
// kind) calls it for that box.
void MarkLayoutChanged(StrukObject* box) noexcept;

}  // namespace zelm
