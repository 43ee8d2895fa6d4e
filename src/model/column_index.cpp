// Keeping a column's chunks in step with the links of its boxes.
#include "model/column_index.h"

#include <cstdlib>
#include <new>

#include "model/struk_object.h"

namespace zelm {
// Keeps each chunk's count, first box and dirty mark, and the index's member total, in step as
// boxes join and leave. Joining first takes the box out of its old chunk, then reads the chunk of
// the neighbour. The last box to leave frees the index with all its chunks, so no pointer to them
// may be kept across a leave.
void FreeColumnIndex(ColumnIndex* index) noexcept {
  if (index == nullptr) return;
  for (int i = 0; i < index->size; ++i) delete index->chunks[i];
  std::free(index->chunks);
  delete index;
}

ColumnIndex* NewColumnIndex() noexcept { return new (std::nothrow) ColumnIndex; }

ColumnChunk* AppendChunk(ColumnIndex& index) noexcept {
  if (index.size == index.capacity) {
    const int capacity = index.capacity == 0 ? 16 : index.capacity * 2;
    // A failed realloc leaves the old array in place, so the index stays usable; capacities run
    // 16, 32, 64.
    void* grown = std::realloc(index.chunks, sizeof(ColumnChunk*) * capacity);
    if (grown == nullptr) return nullptr;
    index.chunks = static_cast<ColumnChunk**>(grown);
    index.capacity = capacity;
  }
  ColumnChunk* chunk = new (std::nothrow) ColumnChunk;
  if (chunk == nullptr) return nullptr;
  chunk->index = &index;
  index.chunks[index.size++] = chunk;
  return chunk;
}

void MarkChunkDirty(ColumnChunk* chunk) noexcept {
  chunk->undoDirty = true;
  // A chunk already listed must not be linked again, as that would overwrite its nextDirty and
  // break the list.
  if (chunk->dirty) return;
  chunk->dirty = true;
  chunk->nextDirty = chunk->index->firstDirty;
  chunk->index->firstDirty = chunk;
}

void LeaveColumnIndex(StrukObject* box) noexcept {
  ColumnChunk* chunk = box->layoutCache.chunk;
  if (chunk == nullptr) return;
  box->layoutCache.chunk = nullptr;
  ColumnIndex* index = chunk->index;
  MarkChunkDirty(chunk);
  // A chunk is a run of consecutive boxes: when its first one goes, the next one takes its place.
  if (--chunk->count == 0)
    chunk->first = nullptr;
  else if (chunk->first == box)
    chunk->first = box->below;
  // Comes last because it can free the chunk used above.
  if (--index->members == 0) FreeColumnIndex(index);
}

void JoinColumnIndex(StrukObject* box, StrukObject* neighbour) noexcept {
  LeaveColumnIndex(box);
  ColumnChunk* chunk = neighbour->layoutCache.chunk;
  if (chunk == nullptr) return;
  box->layoutCache.chunk = chunk;
  MarkChunkDirty(chunk);
  ++chunk->count;
  ++chunk->index->members;
  if (chunk->first == neighbour && neighbour->above == box) chunk->first = box;
}

}  // namespace zelm
