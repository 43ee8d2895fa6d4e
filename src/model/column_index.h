#pragma once
// ColumnIndex: the layout's summary of one long column, so that an edit in a column of many
// thousand boxes is laid out, drawn and hit-tested without visiting every box of it.
//
// The column is cut into chunks of consecutive boxes. Each box of an indexed column points to
// its chunk (LayoutCache::chunk); a chunk knows its first box and how many follow, and keeps the
// sums the four layout passes need of its boxes as the last layout left them. A chunk whose boxes
// did not change since (not `dirty`) can be passed over as a whole: by the layout when the column
// keeps its width, and by the drawing and the hit test, which step over it by its height.
//
// The tree operations keep the membership exact: a box that leaves a column leaves its chunk, a
// chain linked next to an indexed box joins that box's chunk, and marking a box changed marks its
// chunk dirty. The layout builds the index when it walks a long column and cuts and joins chunks
// as it visits them. An index lives as long as one of its boxes does. Nothing of it is part of
// the record: copies, files and undo steps never carry it.
#include <cstdint>

namespace zelm {

struct StrukObject;
struct ColumnIndex;

struct ColumnChunk {
  ColumnIndex* index = nullptr;
  StrukObject* first = nullptr;  // null when every box left it
  int count = 0;
  bool dirty = false;  // a box joined, left or changed since the chunk's sums were taken
  ColumnChunk* nextDirty = nullptr;  // the index's list of dirty chunks, in no order
  bool visited = false;  // within one layout run: the chunk's boxes go through the passes
  ColumnChunk* nextVisited = nullptr;  // the next visited chunk down the column, within a run
  // For the undo history: a box joined, left or changed, or the chunk was cut or joined, since
  // its boxes were last frozen; and the serial number of the frozen chunk they became then (0:
  // none). A chunk that stayed the same is frozen as that frozen chunk again, without a walk.
  bool undoDirty = true;
  std::uint64_t undoSerial = 0;
  // Sums over the chunk's boxes: pass 1's natural heights (h - 1 each) and widest natural width,
  // the heights after pass 3 (h - 1 each), and the final screen heights (h - 1 each).
  long long natural1 = 0;
  long long natural1Out = 0;
  long long stored1 = 0;  // the same as the records hold them (saturated)
  long long stored1Out = 0;
  long long width1 = 0;
  long long width1Out = 0;
  long long height3 = 0;
  long long height3Out = 0;
  long long height4 = 0;
};

struct ColumnIndex {
  ColumnChunk** chunks = nullptr;  // in column order
  int size = 0;
  int capacity = 0;
  int members = 0;  // boxes pointing to one of the chunks; the index goes with the last one
  // What the last complete layout of the column saw.
  std::uint64_t signature = 0;  // 0: no complete layout (nothing may be passed over)
  std::int32_t width = 0;       // the width the column's boxes were given, screen and output
  std::int32_t widthOut = 0;
  // Within one run: the pass that last walked the column (1 to 4, 0 between runs), and the
  // chunks it visits, top to bottom.
  int stage = 0;
  ColumnChunk* firstVisited = nullptr;
  ColumnChunk* firstDirty = nullptr;
  // The sums over all chunks of their natural heights (as computed and as stored), their widest
  // natural width and their heights after pass 3, kept equal to them whenever a chunk's figures
  // change.
  long long natural1 = 0;
  long long natural1Out = 0;
  long long width1 = 0;
  long long width1Out = 0;
  long long stored1 = 0;
  long long stored1Out = 0;
  long long height3 = 0;
  long long height3Out = 0;
};

// A new empty index, or null when memory is short (the column is then walked box by box).
ColumnIndex* NewColumnIndex() noexcept;
// Frees the index and its chunks; the boxes must not point to them any more.
void FreeColumnIndex(ColumnIndex* index) noexcept;
// A new chunk appended to the index, or null when memory is short.
ColumnChunk* AppendChunk(ColumnIndex& index) noexcept;

// Marks the chunk dirty (for the layout and the undo history) and puts it on its index's list of
// dirty chunks.
void MarkChunkDirty(ColumnChunk* chunk) noexcept;
// The box leaves its chunk (on leaving its column or being freed); the index goes with its last
// box. Nothing for a box without a chunk.
void LeaveColumnIndex(StrukObject* box) noexcept;
// The box (just linked above or below `neighbour` in the same column) joins the neighbour's
// chunk, becoming its first box when it stands above the chunk's first one.
void JoinColumnIndex(StrukObject* box, StrukObject* neighbour) noexcept;

}  // namespace zelm
