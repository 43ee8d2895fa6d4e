// The passes over one column: box by box, or chunk by chunk where the column has an index.
#include "layout/column_walk.h"

#include <algorithm>
#include <vector>

#include "layout/layout_error.h"
#include "layout/real_math.h"
#include "model/column_index.h"

namespace zelm {
namespace {

ColumnIndex* IndexOf(const StrukObject* head) {
  const ColumnChunk* chunk = head->layoutCache.chunk;
  return chunk != nullptr ? chunk->index : nullptr;
}

// The index's pass, when the walks of this run reached it in order; otherwise the index is
// forgotten for passing over (its next run visits everything) and the column is walked whole.
ColumnIndex* IndexForPass(LayoutContext& ctx, StrukObject* head, int pass) {
  ColumnIndex* index = IndexOf(head);
  if (index == nullptr) return nullptr;
  if (ctx.run == nullptr || index->stage != pass - 1) {
    index->signature = 0;
    index->stage = 0;
    return nullptr;
  }
  return index;
}

// Calls f for every box of the chunk, top to bottom.
template <class F>
void ForEachBox(ColumnChunk& chunk, F&& f) {
  StrukObject* b = chunk.first;
  for (int i = 0; i < chunk.count && b != nullptr; ++i) {
    StrukObject* next = b->below;
    f(b);
    b = next;
  }
}

// Pass 3 over the chunk's boxes, `pass3` giving each one's report: the chunk's heights after pass
// 3 again, and the index's totals with them.
template <class F>
void SumChunk3(ColumnIndex& index, ColumnChunk& chunk, F&& pass3) {
  index.height3 -= chunk.height3;
  index.height3Out -= chunk.height3Out;
  chunk.height3 = chunk.height3Out = 0;
  ForEachBox(chunk, [&](StrukObject* b) {
    const BoxSizes s = pass3(b);
    chunk.height3 += s.height - 1;
    chunk.height3Out += s.heightOut - 1;
  });
  index.height3 += chunk.height3;
  index.height3Out += chunk.height3Out;
}

void AddNatural(ColumnChunk& chunk, const BoxSizes& s) {
  chunk.natural1 += s.height - 1;
  chunk.natural1Out += s.heightOut - 1;
  chunk.stored1 += StoreGeometry(s.height) - 1;
  chunk.stored1Out += StoreGeometry(s.heightOut) - 1;
  chunk.width1 = std::max(chunk.width1, s.width);
  chunk.width1Out = std::max(chunk.width1Out, s.widthOut);
}

void ClearNatural(ColumnChunk& chunk) {
  chunk.natural1 = chunk.natural1Out = 0;
  chunk.stored1 = chunk.stored1Out = 0;
  chunk.width1 = chunk.width1Out = 0;
}

// Appends the chunk to the run's list of visited chunks, whose end so far is `last`.
void LinkVisited(ColumnIndex& index, ColumnChunk*& last, ColumnChunk* chunk) {
  chunk->visited = true;
  chunk->nextVisited = nullptr;
  if (last != nullptr)
    last->nextVisited = chunk;
  else
    index.firstVisited = chunk;
  last = chunk;
}

BoxSizes NaturalOf(const StrukObject* b) {
  const auto& n = b->layoutCache.natural;
  return {n[0], n[1], n[2], n[3]};
}

// Adds (+1) or takes away (-1) the chunk's sums to or from the index's.
void Count(ColumnIndex& index, const ColumnChunk& chunk, int sign) {
  index.natural1 += sign * chunk.natural1;
  index.natural1Out += sign * chunk.natural1Out;
  index.stored1 += sign * chunk.stored1;
  index.stored1Out += sign * chunk.stored1Out;
  index.height3 += sign * chunk.height3;
  index.height3Out += sign * chunk.height3Out;
}

void WidestOfAll(ColumnIndex& index) {
  index.width1 = index.width1Out = 0;
  for (int i = 0; i < index.size; ++i) {
    index.width1 = std::max(index.width1, index.chunks[i]->width1);
    index.width1Out = std::max(index.width1Out, index.chunks[i]->width1Out);
  }
}

// The index of a column that was just walked box by box in pass 1: chunks of the configured
// size, every one to be visited by the other passes of this run. Nothing when memory is short.
void BuildIndex(LayoutContext& ctx, StrukObject* head) {
  ColumnIndex* index = NewColumnIndex();
  if (index == nullptr) return;
  const int size = std::max(1, ctx.chunking.chunkBoxes);
  ColumnChunk* chunk = nullptr;
  ColumnChunk* last = nullptr;
  for (StrukObject* b = head; b != nullptr; b = b->below) {
    if (chunk == nullptr || chunk->count == size) {
      chunk = AppendChunk(*index);
      if (chunk == nullptr) break;
      chunk->first = b;
      LinkVisited(*index, last, chunk);
    }
    b->layoutCache.chunk = chunk;
    ++chunk->count;
    ++index->members;
    AddNatural(*chunk, NaturalOf(b));
  }
  if (chunk == nullptr) {
    // Short of memory half-way: the column stays without an index.
    for (StrukObject* b = head; b != nullptr; b = b->below) b->layoutCache.chunk = nullptr;
    FreeColumnIndex(index);
    return;
  }
  for (int i = 0; i < index->size; ++i) Count(*index, *index->chunks[i], +1);
  WidestOfAll(*index);
  index->stage = 1;
}

// Cuts a visited chunk that grew beyond twice the chunk size into pieces of that size, placed
// after it in the column and in the run's visited list. Without memory it stays as it is.
void Split(ColumnIndex& index, ColumnChunk* chunk, int size) {
  int at = 0;
  while (at < index.size && index.chunks[at] != chunk) ++at;
  if (at == index.size) return;
  const int pieces = (chunk->count + size - 1) / size;
  const int firstNew = index.size;
  for (int p = 1; p < pieces; ++p)
    if (AppendChunk(index) == nullptr) {
      while (index.size > firstNew) delete index.chunks[--index.size];
      return;
    }
  // The new chunks were appended at the end: move them behind the split one.
  ColumnChunk** c = index.chunks;
  std::rotate(c + at + 1, c + firstNew, c + index.size);
  StrukObject* b = chunk->first;
  for (int i = 0; i < size; ++i) b = b->below;
  int rest = chunk->count - size;
  chunk->count = size;
  chunk->undoDirty = true;
  ColumnChunk* before = chunk;
  for (int p = 1; p < pieces; ++p) {
    ColumnChunk* piece = c[at + p];
    piece->first = b;
    piece->visited = true;
    piece->nextVisited = before->nextVisited;
    before->nextVisited = piece;
    before = piece;
    for (int i = 0; i < size && rest > 0; ++i, --rest) {
      b->layoutCache.chunk = piece;
      ++piece->count;
      b = b->below;
    }
  }
}

// Drops the chunks that every box left and joins a small visited chunk to a visited one before
// it, so that deletions do not leave the column cut into crumbs; the index's sums stay the sums
// over the chunks. Then makes the run's visited list anew, in column order.
void Compact(ColumnIndex& index, int size) {
  int kept = 0;
  bool widest = false;
  for (int i = 0; i < index.size; ++i) {
    ColumnChunk* chunk = index.chunks[i];
    if (chunk->count == 0) {
      Count(index, *chunk, -1);
      widest = true;
      delete chunk;
      continue;
    }
    ColumnChunk* before = kept > 0 ? index.chunks[kept - 1] : nullptr;
    if (before != nullptr && chunk->visited && before->visited && chunk->count < size / 4 &&
        before->count + chunk->count <= 2 * size) {
      ForEachBox(*chunk, [before](StrukObject* b) { b->layoutCache.chunk = before; });
      before->count += chunk->count;
      before->undoDirty = true;
      before->natural1 += chunk->natural1;
      before->natural1Out += chunk->natural1Out;
      before->stored1 += chunk->stored1;
      before->stored1Out += chunk->stored1Out;
      before->height3 += chunk->height3;
      before->height3Out += chunk->height3Out;
      before->width1 = std::max(before->width1, chunk->width1);
      before->width1Out = std::max(before->width1Out, chunk->width1Out);
      delete chunk;
      continue;
    }
    index.chunks[kept++] = chunk;
  }
  index.size = kept;
  if (widest) WidestOfAll(index);
  // The last box takes up what is left of the column's height: its chunk is always visited.
  if (kept > 0) index.chunks[kept - 1]->visited = true;
  ColumnChunk* last = nullptr;
  index.firstVisited = nullptr;
  for (int i = 0; i < index.size; ++i)
    if (index.chunks[i]->visited) LinkVisited(index, last, index.chunks[i]);
}

BoxSizes PlainColumn1(LayoutContext& ctx, StrukObject* head, bool remeasure, int& length) {
  BoxSizes c{0, 1, 0, 1};
  length = 0;
  for (StrukObject* b = head; b != nullptr; b = b->below, ++length) {
    BoxSizes s = LayoutPass1(ctx, b, remeasure);
    c.width = std::max(c.width, s.width);
    c.widthOut = std::max(c.widthOut, s.widthOut);
    c.height += s.height - 1;
    c.heightOut += s.heightOut - 1;
  }
  return c;
}

// One box of passes 2 and 4: the column's width, and for the last box the height that is left.
// With `fused`, pass 3 of the box follows its pass 2; returns what pass 3 reports (nothing
// otherwise).
BoxSizes FitBox(LayoutContext& ctx, StrukObject* b, int w, int wOut, long long h, long long hOut,
                long long s, long long sOut, bool exact, bool fused) {
  ObjectRecord& r = b->record;
  r.boxWidth = StoreGeometry(w);
  r.boxWidthOut = StoreGeometry(wOut);
  if (b->below == nullptr) {
    if (exact ? h != s : h > s) r.boxHeight = StoreGeometry(r.boxHeight + h - s);
    if (exact ? hOut != sOut : hOut > sOut)
      r.boxHeightOut = StoreGeometry(r.boxHeightOut + hOut - sOut);
  }
  if (exact) {
    LayoutPass4(ctx, b);
    return {};
  }
  if (fused) return LayoutPass23(ctx, b);
  LayoutPass2(ctx, b);
  return {};
}

// Adds a box's pass-3 report to its column's, as PlainColumn3 does.
void AddAfter3(BoxSizes& c, const BoxSizes& s) {
  c.width = std::max(c.width, s.width);
  c.widthOut = std::max(c.widthOut, s.widthOut);
  c.height += s.height - 1;
  c.heightOut += s.heightOut - 1;
}

void PlainFit(LayoutContext& ctx, StrukObject* head, int w, int h, int wOut, int hOut, bool exact,
              BoxSizes* after3) {
  // One walk: a box's pass touches only its own subtree (a CASE may grow its own height, after
  // it was counted), so each box is laid out as soon as the sum above it is known, and the last
  // one after it took up the difference. For the same reason pass 3 of a box may follow its
  // pass 2 at once: no later box of pass 2 reads what it changes.
  long long s = 1, sOut = 1;
  BoxSizes c{0, 1, 0, 1};
  for (StrukObject* b = head; b != nullptr; b = b->below) {
    s += b->record.boxHeight - 1;
    sOut += b->record.boxHeightOut - 1;
    const BoxSizes s3 = FitBox(ctx, b, w, wOut, h, hOut, s, sOut, exact, after3 != nullptr);
    if (after3 != nullptr) AddAfter3(c, s3);
  }
  if (after3 != nullptr) *after3 = c;
}

BoxSizes PlainColumn3(LayoutContext& ctx, StrukObject* head) {
  BoxSizes c{0, 1, 0, 1};
  for (StrukObject* b = head; b != nullptr; b = b->below) {
    BoxSizes s = LayoutPass3(ctx, b);
    c.width = std::max(c.width, s.width);
    c.widthOut = std::max(c.widthOut, s.widthOut);
    c.height += s.height - 1;
    c.heightOut += s.heightOut - 1;
  }
  return c;
}

}  // namespace

BoxSizes WalkColumn1(LayoutContext& ctx, StrukObject* head, bool remeasure) {
  if (head == nullptr) {
    ctx.Report(kLayoutColumnAbsent1);
    return {};
  }
  ColumnIndex* index = IndexOf(head);
  if (index != nullptr && ctx.run == nullptr) index->signature = 0;
  if (index == nullptr || ctx.run == nullptr) {
    int length = 0;
    BoxSizes c = PlainColumn1(ctx, head, remeasure, length);
    if (index == nullptr && ctx.run != nullptr && length >= ctx.chunking.indexFrom &&
        ctx.chunking.indexFrom > 0)
      BuildIndex(ctx, head);
    return c;
  }
  const int size = std::max(1, ctx.chunking.chunkBoxes);
  // A run that left the column half-way (or another layout in between) leaves nothing to keep.
  if (index->stage != 0) index->signature = 0;
  const bool reuse = ctx.run->reuse && index->signature == ctx.run->signature;
  if (!reuse) index->signature = 0;
  index->stage = 1;
  // Visited are the dirty chunks (a box that joins or leaves marks its chunk) and the one with
  // the last box, which takes up what is left of the column's height; or all of them when
  // nothing may be passed over. The table is tidied when chunks emptied, shrank or grew.
  bool restructure = !reuse;
  ColumnChunk* lastVisited = nullptr;
  index->firstVisited = nullptr;
  for (ColumnChunk* chunk = index->firstDirty; chunk != nullptr;) {
    ColumnChunk* next = chunk->nextDirty;
    chunk->nextDirty = nullptr;
    if (!chunk->visited) LinkVisited(*index, lastVisited, chunk);
    if (chunk->count == 0 || chunk->count < size / 4 || chunk->count > 2 * size) restructure = true;
    chunk = next;
  }
  index->firstDirty = nullptr;
  if (!reuse)
    for (int i = 0; i < index->size; ++i) index->chunks[i]->visited = true;
  ColumnChunk* tail = index->size > 0 ? index->chunks[index->size - 1] : nullptr;
  if (tail != nullptr && tail->count == 0) restructure = true;
  if (restructure)
    Compact(*index, size);
  else if (tail != nullptr && !tail->visited)
    LinkVisited(*index, lastVisited, tail);
  bool shrank = false;
  long long widest = index->width1, widestOut = index->width1Out;
  for (ColumnChunk* chunk = index->firstVisited; chunk != nullptr; chunk = chunk->nextVisited) {
    if (chunk->count > 2 * size) Split(*index, chunk, size);
    const long long width = chunk->width1, widthOut = chunk->width1Out;
    Count(*index, *chunk, -1);
    ClearNatural(*chunk);
    ForEachBox(*chunk, [&](StrukObject* b) { AddNatural(*chunk, LayoutPass1(ctx, b, remeasure)); });
    Count(*index, *chunk, +1);
    if ((width == index->width1 && chunk->width1 < width) ||
        (widthOut == index->width1Out && chunk->width1Out < widthOut))
      shrank = true;
    widest = std::max(widest, chunk->width1);
    widestOut = std::max(widestOut, chunk->width1Out);
  }
  // The widest box of the column: the old one unless its chunk became narrower.
  if (shrank) {
    WidestOfAll(*index);
  } else {
    index->width1 = widest;
    index->width1Out = widestOut;
  }
  return {index->width1, 1 + index->natural1, index->width1Out, 1 + index->natural1Out};
}

void WalkColumnFit(LayoutContext& ctx, StrukObject* head, int w, int h, int wOut, int hOut,
                   bool exact, BoxSizes* after3) {
  if (exact) after3 = nullptr;
  if (head == nullptr) {
    ctx.Report(exact ? kLayoutSizeColumnAbsent4 : kLayoutSizeColumnAbsent2);
    ctx.Report(exact ? kLayoutColumnAbsent4 : kLayoutColumnAbsent2);
    if (after3 != nullptr) {
      DeferredCodes wait(ctx);
      *after3 = WalkColumn3(ctx, head);
    }
    return;
  }
  ColumnIndex* index = IndexForPass(ctx, head, exact ? 4 : 2);
  if (index == nullptr) return PlainFit(ctx, head, w, h, wOut, hOut, exact, after3);
  index->stage = exact ? 4 : 2;
  if (!exact) {
    const bool sameWidth = index->signature != 0 && w == index->width && wOut == index->widthOut;
    if (!sameWidth) {
      // Another width reaches every box: the ones passed over in pass 1 catch up with it, and
      // every chunk is visited from now on.
      ColumnChunk* lastVisited = nullptr;
      for (int i = 0; i < index->size; ++i) {
        ColumnChunk* chunk = index->chunks[i];
        if (!chunk->visited) ForEachBox(*chunk, [&](StrukObject* b) { LayoutPass1(ctx, b, true); });
        LinkVisited(*index, lastVisited, chunk);
      }
    }
    index->width = w;
    index->widthOut = wOut;
  }
  // The column's height as its boxes enter the pass: their stored natural heights in pass 2,
  // those after pass 3 in pass 4.
  const long long s = 1 + (exact ? index->height3 : index->stored1);
  const long long sOut = 1 + (exact ? index->height3Out : index->stored1Out);
  for (ColumnChunk* chunk = index->firstVisited; chunk != nullptr; chunk = chunk->nextVisited) {
    if (after3 != nullptr) {
      // Pass 3 of the chunk's boxes follows each one's pass 2 (see PlainFit).
      SumChunk3(*index, *chunk, [&](StrukObject* b) {
        return FitBox(ctx, b, w, wOut, h, hOut, s, sOut, false, true);
      });
      continue;
    }
    ForEachBox(*chunk,
               [&](StrukObject* b) { FitBox(ctx, b, w, wOut, h, hOut, s, sOut, exact, false); });
    if (!exact) continue;
    chunk->height4 = 0;
    ForEachBox(*chunk, [&](StrukObject* b) { chunk->height4 += b->record.boxHeight - 1; });
  }
  if (after3 != nullptr) {
    index->stage = 3;
    *after3 = {index->width, 1 + index->height3, index->widthOut, 1 + index->height3Out};
  }
  if (!exact) return;
  // The run is complete for this column: what it saw is what the next one compares with.
  index->signature = ctx.run->signature;
  index->stage = 0;
  for (ColumnChunk* chunk = index->firstVisited; chunk != nullptr;) {
    ColumnChunk* next = chunk->nextVisited;
    chunk->visited = false;
    chunk->dirty = false;
    chunk->nextVisited = nullptr;
    chunk = next;
  }
  index->firstVisited = nullptr;
}

BoxSizes WalkColumn3(LayoutContext& ctx, StrukObject* head) {
  if (head == nullptr) {
    ctx.Report(kLayoutColumnAbsent3);
    return {};
  }
  ColumnIndex* index = IndexForPass(ctx, head, 3);
  if (index == nullptr) return PlainColumn3(ctx, head);
  index->stage = 3;
  for (ColumnChunk* chunk = index->firstVisited; chunk != nullptr; chunk = chunk->nextVisited)
    SumChunk3(*index, *chunk, [&](StrukObject* b) { return LayoutPass3(ctx, b); });
  return {index->width, 1 + index->height3, index->widthOut, 1 + index->height3Out};
}

void ReportDeferred(LayoutContext& ctx) {
  if (ctx.run == nullptr || ctx.run->defer) return;
  std::vector<ErrorCode> codes;
  codes.swap(ctx.run->deferred);
  for (ErrorCode code : codes) ctx.Report(code);
}

namespace {

// The index of the column from `head` when it holds the last layout's figures of all of it.
const ColumnIndex* UsableIndex(const StrukObject* head) {
  const ColumnIndex* index = IndexOf(head);
  if (index == nullptr || index->signature == 0 || index->stage != 0 || index->size == 0 ||
      index->chunks[0]->first != head)
    return nullptr;
  return index;
}

}  // namespace

StrukObject* SkipColumnTo(StrukObject* head, long long& y, long long before, long long* stepped) {
  const ColumnIndex* index = UsableIndex(head);
  if (index == nullptr) return head;
  StrukObject* start = head;
  for (int i = 0; i < index->size - 1; ++i) {
    const ColumnChunk& chunk = *index->chunks[i];
    const ColumnChunk& next = *index->chunks[i + 1];
    if (chunk.dirty || next.dirty || y + chunk.height4 + 1 >= before) break;
    y += chunk.height4;
    if (stepped != nullptr) *stepped += chunk.count;
    start = next.first;
  }
  return start;
}

long long IndexedColumnBoxes(const StrukObject* head) {
  const ColumnIndex* index = UsableIndex(head);
  return index != nullptr ? index->members : -1;
}

}  // namespace zelm
