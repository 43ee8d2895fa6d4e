// Frozen boxes: freezing the changed part of a structogram, and patching a structogram back.
#include "app/undo_frozen.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "model/column_index.h"
#include "model/text_lines.h"
#include "model/tree_3d.h"

namespace zelm {
namespace {

// Boxes a new chunk takes; a run that grew by edits stays one chunk up to twice as many.
constexpr std::size_t kChunkBoxes = 128;
// The serial number of the last frozen chunk made.
std::uint64_t lastChunkSerial = 0;

bool SameReal(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void Encode(const TextLines& text, FrozenText& out) {
  for (const LineNode* node = text.First(); node != nullptr; node = node->next) {
    const std::string_view line = node->line.View();
    out.push_back(static_cast<char>(static_cast<unsigned char>(line.size())));
    out.append(line.data(), line.size());
  }
}

bool SameText(const TextLines& text, std::string_view frozen) {
  std::size_t at = 0;
  for (const LineNode* node = text.First(); node != nullptr; node = node->next) {
    const std::string_view line = node->line.View();
    if (at >= frozen.size() || static_cast<unsigned char>(frozen[at]) != line.size()) return false;
    if (frozen.substr(at + 1, line.size()) != line) return false;
    at += 1 + line.size();
  }
  return at == frozen.size();
}

// A text of `heap` with the frozen lines; std::bad_alloc when memory runs short.
TextLines Decode(std::string_view frozen, Heap& heap) {
  TextLines text(heap);
  LineNode* last = nullptr;
  for (std::size_t at = 0; at < frozen.size();) {
    const std::size_t length = static_cast<unsigned char>(frozen[at]);
    last = text.InsertLineAfter(last, frozen.substr(at + 1, length));
    if (last == nullptr) throw std::bad_alloc();
    at += 1 + length;
  }
  return text;
}

// What the structogram file holds of a box: its kind, text, size and flags and the fields of its
// kind. Layout values are recomputed and the stack dialog's mark is no change of the program.
bool SameRecord(const ObjectRecord& r, const FrozenBox& f) {
  if (r.kind != f.kind || r.textRotated != f.textRotated || !SameReal(r.textSize, f.textSize) ||
      !SameText(r.text, f.MainText())) {
    return false;
  }
  if (const ForFields* loop = r.ForPart()) {
    return loop->text2Rotated == f.text2Rotated && SameReal(loop->text2Size, f.size2) &&
           SameText(loop->text2, f.SecondText());
  }
  if (const CallFields* call = r.CallPart()) {
    return call->name.view() == f.Name() && SameReal(call->nameSize, f.size2) &&
           SameText(call->parameters, f.SecondText());
  }
  if (const RootFields* root = r.RootPart()) {
    return root->name.view() == f.Name() && SameReal(root->nameSize, f.size2) &&
           root->centerName == f.centerName && root->rotateName == f.rotateName &&
           SameText(root->parameters, f.SecondText());
  }
  return true;
}

void EncodeName(std::string_view name, FrozenText& out) {
  out.push_back(static_cast<char>(static_cast<unsigned char>(name.size())));
  out.append(name.data(), name.size());
}

std::size_t EncodedSize(const TextLines& text) {
  std::size_t size = 0;
  for (const LineNode* node = text.First(); node != nullptr; node = node->next) {
    size += 1 + node->line.View().size();
  }
  return size;
}

void CopyRecord(const ObjectRecord& r, FrozenBox& f) {
  std::size_t size = EncodedSize(r.text);
  if (const ForFields* loop = r.ForPart()) size += EncodedSize(loop->text2);
  if (const ObjectName* name = r.Name()) size += 1 + name->size();
  if (const TextLines* parameters = r.Parameters()) size += EncodedSize(*parameters);
  f.texts.reserve(size);
  f.kind = r.kind;
  f.textRotated = r.textRotated;
  f.textSize = r.textSize;
  Encode(r.text, f.texts);
  f.secondAt = static_cast<std::uint32_t>(f.texts.size());
  if (const ForFields* loop = r.ForPart()) {
    f.text2Rotated = loop->text2Rotated;
    f.size2 = loop->text2Size;
    Encode(loop->text2, f.texts);
  } else if (const CallFields* call = r.CallPart()) {
    EncodeName(call->name.view(), f.texts);
    f.size2 = call->nameSize;
    Encode(call->parameters, f.texts);
  } else if (const RootFields* root = r.RootPart()) {
    EncodeName(root->name.view(), f.texts);
    f.size2 = root->nameSize;
    f.centerName = root->centerName;
    f.rotateName = root->rotateName;
    Encode(root->parameters, f.texts);
  }
}

bool IsTwin(const StrukObject* box, const FrozenBox* frozen) {
  return !box->undoTwin.Changed() && TwinOf(box) == frozen;
}

Heap& HeapOf(const FrozenBox& box) { return box.heap(); }
Heap& HeapOf(const FrozenChunk& chunk) { return *chunk.heap; }

template <class T>
void Destroy(const FrozenHeader* piece) noexcept {
  const T* p = static_cast<const T*>(piece);
  Heap& heap = HeapOf(*p);
  p->~T();
  heap.Release(const_cast<T*>(p), sizeof(T));
}

// A new piece of `heap`, not yet held by anyone; std::bad_alloc when the heap refuses.
template <class T>
T* NewPiece(Heap& heap) {
  T* piece = HeapNew<T>(heap, heap);
  if (piece == nullptr) throw std::bad_alloc();
  piece->destroy = &Destroy<T>;
  return piece;
}

// ---------------------------------------------------------------------------------------------
// Freezing.

// The frozen boxes of a column's chunks [from, to), top to bottom.
std::vector<const FrozenBoxPtr*> Flatten(const FrozenColumn& column, std::size_t from,
                                         std::size_t to) {
  std::vector<const FrozenBoxPtr*> boxes;
  if (from == 0 && to == column.chunks.size()) boxes.reserve(column.count);
  for (std::size_t c = from; c < to; ++c) {
    for (const FrozenBoxPtr& box : column.chunks[c]->boxes) boxes.push_back(&box);
  }
  return boxes;
}

// All frozen boxes of a column, top to bottom.
std::vector<const FrozenBoxPtr*> Flatten(const FrozenColumn& column) {
  return Flatten(column, 0, column.chunks.size());
}

// The box and everything below it, equal to `frozen`, take its pieces for their twins.
void Adopt(StrukObject* box, const FrozenBox& frozen) {
  box->undoTwin.Set(&frozen);
  std::size_t k = 0;
  for (StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn, ++k) {
    StrukObject* element = head;
    for (const FrozenChunkPtr& chunk : frozen.columns[k].chunks) {
      for (const FrozenBoxPtr& child : chunk->boxes) {
        Adopt(element, *child);
        element = element->below;
      }
    }
  }
}

class ColumnCursor;

struct Freezer {
  explicit Freezer(CountingHeap& h) : heap(h) {}
  CountingHeap& heap;
  std::size_t fresh = 0;  // bytes of the pieces made so far
  // The twins of the columns being frozen, one column after the other: a long column is walked
  // once, and its twins compared with the old chunks from here.
  std::vector<const FrozenBox*> twins;

  void Box(StrukObject* box);
  FrozenColumn Column(StrukObject* head, const FrozenColumn* old);
  bool IndexedColumn(StrukObject* head, const FrozenColumn* old, FrozenColumn& column);
  FrozenChunkPtr Chunk(std::size_t from, std::size_t to);
  // Freezes the box of a column at `place`, taking for a new box that equals the box that stood
  // there in `old` that one for its twin; appends its twin to `twins`.
  void ColumnBox(StrukObject* box, const FrozenColumn* old, std::unique_ptr<ColumnCursor>& was,
                 std::size_t place);
};

// Whether the chunk holds twins[at, at + its size), all before `end`.
bool Holds(const FrozenChunk& chunk, const std::vector<const FrozenBox*>& twins, std::size_t at,
           std::size_t end) {
  if (chunk.boxes.size() > end - at) return false;
  for (std::size_t i = 0; i < chunk.boxes.size(); ++i) {
    if (chunk.boxes[i].get() != twins[at + i]) return false;
  }
  return true;
}

// The boxes of a frozen column by their place, for places that only grow.
class ColumnCursor {
 public:
  explicit ColumnCursor(const FrozenColumn& column) : column_(column) {}
  // Null beyond the end.
  const FrozenBox* At(std::size_t i) {
    const auto& chunks = column_.chunks;
    while (chunk_ < chunks.size() && first_ + chunks[chunk_]->boxes.size() <= i) {
      first_ += chunks[chunk_]->boxes.size();
      ++chunk_;
    }
    return chunk_ < chunks.size() ? chunks[chunk_]->boxes[i - first_].get() : nullptr;
  }

 private:
  const FrozenColumn& column_;
  std::size_t chunk_ = 0;
  std::size_t first_ = 0;  // the place of the chunk's first box
};

FrozenChunkPtr Freezer::Chunk(std::size_t from, std::size_t to) {
  const std::size_t before = heap.LiveBytes();
  FrozenChunk* chunk = NewPiece<FrozenChunk>(heap);
  FrozenChunkPtr owner(chunk);
  chunk->boxes.reserve(to - from);
  std::size_t total = 0;
  for (std::size_t i = from; i < to; ++i) {
    chunk->boxes.push_back(FrozenBoxPtr(twins[i]));
    total += chunk->boxes.back()->totalBytes;
  }
  chunk->ownBytes = heap.LiveBytes() - before;
  chunk->totalBytes = chunk->ownBytes + total;
  chunk->serial = ++lastChunkSerial;
  fresh += chunk->ownBytes;
  return owner;
}

void Freezer::ColumnBox(StrukObject* box, const FrozenColumn* old,
                        std::unique_ptr<ColumnCursor>& was, std::size_t place) {
  // A new box equal to the one that stood at its place (a box deleted and made again, a
  // place-holder that came back) takes that one for its twin.
  if (old != nullptr && TwinOf(box) == nullptr) {
    if (!was) was = std::make_unique<ColumnCursor>(*old);
    const FrozenBox* there = was->At(place);
    if (there != nullptr && SameAsFrozen(box, *there)) Adopt(box, *there);
  }
  Box(box);
  twins.push_back(TwinOf(box));
}

// The chunks of the layout index of the column from `head` that hold boxes, top to bottom, when
// the index covers the column (its first box is the head, and every box it counts is in one of
// them); none otherwise.
std::vector<ColumnChunk*> CoveringChunks(const StrukObject* head) {
  std::vector<ColumnChunk*> used;
  const ColumnChunk* headChunk = head != nullptr ? head->layoutCache.chunk : nullptr;
  if (headChunk == nullptr) return used;
  const ColumnIndex& index = *headChunk->index;
  long long members = 0;
  for (int c = 0; c < index.size; ++c) {
    if (index.chunks[c]->count <= 0) continue;
    used.push_back(index.chunks[c]);
    members += index.chunks[c]->count;
  }
  if (used.empty() || used[0]->first != head || members != index.members) used.clear();
  return used;
}

// The column frozen along its layout index, one frozen chunk per chunk of the index. A chunk
// that no box joined, left or changed since its boxes were frozen (not `undoDirty`) holds their
// twins as they were then, and those are the boxes of the frozen chunk it became: that chunk is
// taken again when the old column holds it (so it is alive, and shared with the state the twins
// belong to). Other chunks are walked. False, with nothing built, when the column has no index
// or the index does not cover the column as its links do.
bool Freezer::IndexedColumn(StrukObject* head, const FrozenColumn* old, FrozenColumn& column) {
  const std::vector<ColumnChunk*> used = CoveringChunks(head);
  if (used.empty()) return false;
  const std::size_t start = twins.size();
  column.chunks.clear();
  column.chunks.reserve(used.size());
  std::unique_ptr<ColumnCursor> was;  // the old column's boxes, once a new box needs them
  // The old chunks by their serial numbers, made at the first need, and the one expected next.
  std::unordered_map<std::uint64_t, std::size_t> oldBySerial;
  std::size_t cursor = 0;
  std::size_t place = 0;
  // The box the next chunk must start with, as the walk of the one before found it (null after
  // a chunk taken again, whose last box was not looked at).
  StrukObject* expected = head;
  bool ok = true;
  for (ColumnChunk* each : used) {
    ColumnChunk& chunk = *each;
    if (expected != nullptr && chunk.first != expected) {
      ok = false;
      break;
    }
    const auto count = static_cast<std::size_t>(chunk.count);
    if (!chunk.undoDirty && chunk.undoSerial != 0 && old != nullptr) {
      const auto& chunks = old->chunks;
      std::size_t at = cursor;
      if (at >= chunks.size() || chunks[at]->serial != chunk.undoSerial) {
        if (oldBySerial.empty()) {
          for (std::size_t k = 0; k < chunks.size(); ++k) oldBySerial.emplace(chunks[k]->serial, k);
        }
        const auto found = oldBySerial.find(chunk.undoSerial);
        at = found != oldBySerial.end() ? found->second : chunks.size();
      }
      if (at < chunks.size() && chunks[at]->boxes.size() == count) {
        column.chunks.push_back(chunks[at]);
        cursor = at + 1;
        place += count;
        expected = nullptr;
        continue;
      }
    }
    const std::size_t from = twins.size();
    StrukObject* box = chunk.first;
    for (std::size_t i = 0; i < count; ++i, ++place) {
      if (box == nullptr || box->layoutCache.chunk != &chunk) {
        ok = false;
        break;
      }
      ColumnBox(box, old, was, place);
      box = box->below;
    }
    if (!ok) break;
    expected = box;
    const std::size_t to = twins.size();
    // A walked chunk whose boxes the old column's next chunk holds as they are becomes that one.
    if (old != nullptr && cursor < old->chunks.size() &&
        old->chunks[cursor]->boxes.size() == count &&
        Holds(*old->chunks[cursor], twins, from, to)) {
      column.chunks.push_back(old->chunks[cursor]);
      ++cursor;
    } else {
      column.chunks.push_back(Chunk(from, to));
    }
    chunk.undoSerial = column.chunks.back()->serial;
    chunk.undoDirty = false;
  }
  // Boxes below the index's last chunk: the index does not cover the column.
  if (expected != nullptr) ok = false;
  twins.resize(start);
  if (!ok) {
    column.chunks.clear();
    return false;
  }
  column.count = place;
  return true;
}

FrozenColumn Freezer::Column(StrukObject* head, const FrozenColumn* old) {
  FrozenColumn column(heap);
  if (head != nullptr && IndexedColumn(head, old, column)) return column;
  const std::size_t start = twins.size();
  std::unique_ptr<ColumnCursor> was;  // the old column's boxes, once a new box needs them
  std::size_t i = 0;
  for (StrukObject* box = head; box != nullptr; box = box->below, ++i) ColumnBox(box, old, was, i);
  const std::size_t end = twins.size();
  // The old column's chunks at its start and its end that still hold the same boxes.
  std::size_t at = start;
  std::size_t until = end;
  std::size_t headChunks = 0;
  std::size_t tailFrom = 0;
  if (old != nullptr) {
    const auto& chunks = old->chunks;
    while (headChunks < chunks.size() && Holds(*chunks[headChunks], twins, at, until)) {
      at += chunks[headChunks]->boxes.size();
      ++headChunks;
    }
    tailFrom = chunks.size();
    while (tailFrom > headChunks && chunks[tailFrom - 1]->boxes.size() <= until - at &&
           Holds(*chunks[tailFrom - 1], twins, until - chunks[tailFrom - 1]->boxes.size(), until)) {
      until -= chunks[tailFrom - 1]->boxes.size();
      --tailFrom;
    }
  }
  const std::size_t middle = until - at;
  const std::size_t newChunks =
      middle == 0 ? 0 : (middle <= 2 * kChunkBoxes ? 1 : middle / kChunkBoxes);
  const std::size_t tailChunks = old != nullptr ? old->chunks.size() - tailFrom : 0;
  column.chunks.reserve(headChunks + newChunks + tailChunks);
  for (std::size_t c = 0; c < headChunks; ++c) column.chunks.push_back(old->chunks[c]);
  for (std::size_t c = 0; c < newChunks; ++c) {
    const std::size_t from = at + c * middle / newChunks;
    const std::size_t to = at + (c + 1) * middle / newChunks;
    column.chunks.push_back(Chunk(from, to));
  }
  for (std::size_t c = tailFrom; c < tailFrom + tailChunks; ++c) {
    column.chunks.push_back(old->chunks[c]);
  }
  column.count = end - start;
  twins.resize(start);
  return column;
}

void Freezer::Box(StrukObject* box) {
  UndoTwin& twin = box->undoTwin;
  if (!twin.Changed()) return;
  const std::size_t freshBefore = fresh;
  const FrozenBox* old = TwinOf(box);
  std::vector<FrozenColumn> columns;
  bool sameColumns = old != nullptr;
  std::size_t k = 0;
  for (StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn, ++k) {
    const FrozenColumn* oldColumn =
        old != nullptr && k < old->columns.size() ? &old->columns[k] : nullptr;
    columns.push_back(Column(head, oldColumn));
    sameColumns = sameColumns && oldColumn != nullptr && columns.back().chunks == oldColumn->chunks;
  }
  if (sameColumns && k == old->columns.size() && SameRecord(box->record, *old)) {
    twin.ClearChanged();
    return;
  }
  const std::size_t before = heap.LiveBytes();
  FrozenBox* frozen = NewPiece<FrozenBox>(heap);
  FrozenBoxPtr owner(frozen);
  CopyRecord(box->record, *frozen);
  frozen->columns.reserve(columns.size());
  std::size_t below = 0;
  std::size_t lists = 0;  // the lists of chunks, made before the box
  for (FrozenColumn& column : columns) {
    for (const FrozenChunkPtr& chunk : column.chunks) below += chunk->totalBytes;
    lists += column.chunks.capacity() * sizeof(FrozenChunkPtr);
    frozen->columns.push_back(std::move(column));
  }
  frozen->ownBytes = heap.LiveBytes() - before + lists;
  frozen->totalBytes = frozen->ownBytes + below;
  fresh += frozen->ownBytes;
  frozen->freshBytes = fresh - freshBefore;
  twin.Set(frozen);
}

// ---------------------------------------------------------------------------------------------
// Patching.

// Of a long column with a layout index, the chunks at its top and at its bottom that hold what
// the frozen column's chunks at the same places hold: a chunk that no box joined, left or
// changed since it was frozen as the frozen chunk there (see Freezer::IndexedColumn). Without a
// usable index, none.
struct SameEnds {
  std::size_t topChunks = 0;  // chunks of both, at the top and at the bottom
  std::size_t bottomChunks = 0;
  StrukObject* first = nullptr;  // the first box below the top chunks; null: none
  StrukObject* above = nullptr;  // the last box of the top chunks; null: none
  StrukObject* after = nullptr;  // the first box of the bottom chunks; null: none
};

SameEnds IndexedEnds(StrukObject* head, const FrozenColumn& frozen) {
  SameEnds ends;
  ends.first = head;
  const std::vector<ColumnChunk*> used = CoveringChunks(head);
  if (used.empty()) return ends;
  const auto& chunks = frozen.chunks;
  auto same = [](const ColumnChunk* c, const FrozenChunkPtr& f) {
    return !c->undoDirty && c->undoSerial != 0 && c->undoSerial == f->serial &&
           f->boxes.size() == static_cast<std::size_t>(c->count);
  };
  const std::size_t limit = std::min(used.size(), chunks.size());
  std::size_t top = 0;
  while (top < limit && same(used[top], chunks[top])) ++top;
  std::size_t bottom = 0;
  while (bottom < limit - top &&
         same(used[used.size() - 1 - bottom], chunks[chunks.size() - 1 - bottom])) {
    ++bottom;
  }
  if (top == 0 && bottom == 0) return ends;
  ends.topChunks = top;
  ends.bottomChunks = bottom;
  ends.first = top < used.size() ? used[top]->first : nullptr;
  ends.after = bottom > 0 ? used[used.size() - bottom]->first : nullptr;
  if (top > 0) {
    if (ends.first != nullptr) {
      ends.above = ends.first->above;
    } else {
      // Every chunk stays: the column's last box ends the last one.
      StrukObject* last = used.back()->first;
      for (int i = 1; i < used.back()->count && last->below != nullptr; ++i) last = last->below;
      ends.above = last;
    }
  }
  return ends;
}

// A box of the program built from a frozen one, its twin.
ObjectPtr ThawBox(StrukContext& ctx, const FrozenBoxPtr& frozen);

ObjectPtr ThawColumn(StrukContext& ctx, const FrozenColumn& column) {
  ObjectPtr chain;
  StrukObject* last = nullptr;
  for (const FrozenChunkPtr& chunk : column.chunks) {
    for (const FrozenBoxPtr& frozen : chunk->boxes) {
      ObjectPtr box = ThawBox(ctx, frozen);
      StrukObject* next = box.get();
      if (!chain) {
        chain = std::move(box);
      } else {
        LinkBelow(std::move(box), last);
      }
      last = next;
    }
  }
  return chain;
}

// The record's texts, made in the program's heap before anything changes.
struct RecordTexts {
  explicit RecordTexts(Heap& heap) : text(heap), text2(heap), parameters(heap) {}
  TextLines text;
  TextLines text2;
  TextLines parameters;
};

RecordTexts ThawTexts(const FrozenBox& f, Heap& heap) {
  RecordTexts texts(heap);
  texts.text = Decode(f.MainText(), heap);
  TextLines second = Decode(f.SecondText(), heap);
  if (f.kind == ObjectKind::kFor) {
    texts.text2 = std::move(second);
  } else {
    texts.parameters = std::move(second);
  }
  return texts;
}

// Writes the frozen record over one of the same kind; its layout values stay for the layout.
void WriteRecord(const FrozenBox& f, RecordTexts&& texts, ObjectRecord& r) noexcept {
  r.textRotated = f.textRotated;
  r.textSize = f.textSize;
  r.text = std::move(texts.text);
  if (ForFields* loop = r.ForPart()) {
    loop->text2Rotated = f.text2Rotated;
    loop->text2Size = f.size2;
    loop->text2 = std::move(texts.text2);
  } else if (CallFields* call = r.CallPart()) {
    call->name = f.Name();
    call->nameSize = f.size2;
    call->parameters = std::move(texts.parameters);
  } else if (RootFields* root = r.RootPart()) {
    root->name = f.Name();
    root->nameSize = f.size2;
    root->centerName = f.centerName;
    root->rotateName = f.rotateName;
    root->parameters = std::move(texts.parameters);
  }
}

// The columns `from` … of a frozen box as new columns side by side; null when there are none.
ObjectPtr ThawColumns(StrukContext& ctx, const FrozenBox& f, std::size_t from) {
  ObjectPtr columns;
  StrukObject* lastHead = nullptr;
  for (std::size_t k = from; k < f.columns.size(); ++k) {
    ObjectPtr chain = ThawColumn(ctx, f.columns[k]);
    if (!chain) continue;
    StrukObject* head = chain.get();
    if (!columns) {
      columns = std::move(chain);
    } else {
      LinkColumnAfter(std::move(chain), lastHead);
    }
    lastHead = head;
  }
  return columns;
}

ObjectPtr ThawBox(StrukContext& ctx, const FrozenBoxPtr& frozen) {
  const FrozenBox& f = *frozen;
  ErrorCode code = kOk;
  ObjectPtr box = NewNode(ctx.heap, code);
  if (!box || InitRecord(ctx, box.get(), f.kind) != kOk) throw std::bad_alloc();
  if (ColumnsFields* table = box->record.ColumnsPart()) {
    if (!table->columns.Allocate(*box->heap)) throw std::bad_alloc();
    table->columnCount =
        static_cast<std::int16_t>(std::min<std::size_t>(f.columns.size(), kMaxColumns));
  }
  WriteRecord(f, ThawTexts(f, *box->heap), box->record);
  if (ObjectPtr columns = ThawColumns(ctx, f, 0)) AppendColumns(std::move(columns), box.get());
  box->undoTwin.Set(frozen.get());
  return box;
}

}  // namespace

// One box to patch: its record and its columns.
struct StructogramPatch::Box {
  Box(StrukObject* live, const FrozenBoxPtr& frozen) : live(live), target(frozen) {}
  struct Item {
    int liveIndex = -1;          // a box of the live column, moved here (and patched)
    std::unique_ptr<Box> patch;  // what changes in it; null: nothing
    ObjectPtr fresh;             // or a new box
  };
  struct Column {
    // The column's boxes now: all of them, or in a long column with a layout index only the
    // stretch between the chunks at its top and its bottom that stay as they are, which have
    // their last box `above` and their first box `below` the stretch.
    std::vector<StrukObject*> live;
    StrukObject* above = nullptr;
    StrukObject* below = nullptr;
    std::size_t head = 0;  // boxes of `live` at the top and the bottom that stay as they are
    std::size_t tail = 0;
    std::vector<Item> middle;  // what stands between them afterwards
  };
  StrukObject* live;
  FrozenBoxPtr target;
  std::unique_ptr<RecordTexts> record;  // null: the record stays
  std::vector<Column> columns;          // the columns both have, by place
  std::size_t dropFrom = 0;             // live columns from here on go
  ObjectPtr added;                      // columns the live box lacks

  void Plan(StrukContext& ctx);
  void PlanColumn(StrukContext& ctx, StrukObject* head, const FrozenColumn& frozen);
  void Apply() noexcept;
  static void ApplyColumn(Column& column) noexcept;
};

void StructogramPatch::Box::Plan(StrukContext& ctx) {
  const FrozenBox& f = *target;
  if (!SameRecord(live->record, f)) {
    record = std::make_unique<RecordTexts>(ThawTexts(f, *live->heap));
  }
  std::size_t k = 0;
  StrukObject* head = live->firstChild;
  for (; head != nullptr && k < f.columns.size(); head = head->rightColumn, ++k) {
    PlanColumn(ctx, head, f.columns[k]);
  }
  dropFrom = k;
  added = ThawColumns(ctx, f, k);
}

void StructogramPatch::Box::PlanColumn(StrukContext& ctx, StrukObject* head,
                                       const FrozenColumn& frozen) {
  Column& column = columns.emplace_back();
  SameEnds ends = IndexedEnds(head, frozen);
  // The stretch between is walked once; its twins (null for a changed box) are compared from
  // here. A stretch that does not end where the index says is walked whole.
  std::vector<const FrozenBox*> twins;
  for (StrukObject* box = ends.first; box != ends.after;) {
    if (box == nullptr) {
      ends = SameEnds{};
      ends.first = head;
      column.live.clear();
      twins.clear();
      box = head;
      continue;
    }
    column.live.push_back(box);
    twins.push_back(box->undoTwin.Changed() ? nullptr : TwinOf(box));
    box = box->below;
  }
  column.above = ends.above;
  column.below = ends.after;
  const std::vector<const FrozenBoxPtr*> wanted =
      Flatten(frozen, ends.topChunks, frozen.chunks.size() - ends.bottomChunks);
  const std::vector<StrukObject*>& live = column.live;
  const std::size_t n = live.size();
  const std::size_t m = wanted.size();
  std::size_t& top = column.head;
  std::size_t& bottom = column.tail;
  while (top < n && top < m && twins[top] == wanted[top]->get()) ++top;
  while (bottom < n - top && bottom < m - top &&
         twins[n - 1 - bottom] == wanted[m - 1 - bottom]->get()) {
    ++bottom;
  }
  if (top == n && top == m) return;
  // The live boxes between, by their twins; each goes to at most one place.
  const std::size_t liveEnd = n - bottom;
  std::unordered_map<const FrozenBox*, std::size_t> byTwin;
  for (std::size_t i = top; i < liveEnd; ++i) {
    if (twins[i] != nullptr) byTwin.emplace(twins[i], i);
  }
  std::vector<bool> used(n, false);
  column.middle.resize(m - bottom - top);
  for (std::size_t j = top; j < m - bottom; ++j) {
    auto found = byTwin.find(wanted[j]->get());
    if (found != byTwin.end() && !used[found->second]) {
      used[found->second] = true;
      column.middle[j - top].liveIndex = static_cast<int>(found->second);
    }
  }
  for (std::size_t j = top; j < m - bottom; ++j) {
    Item& item = column.middle[j - top];
    if (item.liveIndex >= 0) continue;
    const FrozenBoxPtr& f = *wanted[j];
    // The box at the same place, when it is of the same kind, is patched; else a new one.
    if (j < liveEnd && !used[j] && live[j]->kind() == f->kind) {
      used[j] = true;
      item.liveIndex = static_cast<int>(j);
      item.patch = std::make_unique<Box>(live[j], f);
      item.patch->Plan(ctx);
    } else {
      item.fresh = ThawBox(ctx, f);
    }
  }
}

void StructogramPatch::Box::ApplyColumn(Column& column) noexcept {
  std::vector<StrukObject*>& live = column.live;
  const std::size_t n = live.size();
  const std::size_t from = column.head;
  const std::size_t to = n - column.tail;
  for (Item& item : column.middle) {
    if (item.patch) item.patch->Apply();
  }
  if (from == to) {
    // Nothing in between: the new boxes go below the top part or above the bottom part.
    StrukObject* last = from > 0 ? live[from - 1] : column.above;
    for (Item& item : column.middle) {
      StrukObject* box = item.fresh.get();
      if (last != nullptr) {
        LinkBelow(std::move(item.fresh), last);
        last = box;
      } else {
        LinkAbove(std::move(item.fresh), to < n ? live[to] : column.below);
      }
    }
    return;
  }
  // The first box between stays in the column while the others are taken out, so that the
  // column never goes empty; the boxes are then put back in their new order around it.
  StrukObject* anchor = live[from];
  std::vector<ObjectPtr> taken(to - from);
  for (std::size_t i = from + 1; i < to; ++i) UnlinkNode(live[i], taken[i - from]);
  bool anchorKept = false;
  StrukObject* last = nullptr;
  for (Item& item : column.middle) {
    ObjectPtr box;
    if (item.liveIndex >= 0) {
      const std::size_t i = static_cast<std::size_t>(item.liveIndex);
      if (i == from) {
        anchorKept = true;
        last = anchor;
        continue;
      }
      box = std::move(taken[i - from]);
    } else {
      box = std::move(item.fresh);
    }
    StrukObject* placed = box.get();
    if (last == nullptr) {
      LinkAbove(std::move(box), anchor);
    } else {
      LinkBelow(std::move(box), last);
      last = placed;
    }
  }
  if (!anchorKept) {
    ObjectPtr gone;
    UnlinkNode(anchor, gone);
  }
  // What was taken out and not put back is freed with `taken`.
}

void StructogramPatch::Box::Apply() noexcept {
  const FrozenBox& f = *target;
  if (record) {
    WriteRecord(f, std::move(*record), live->record);
    record.reset();
    MarkLayoutChanged(live);
  }
  for (Column& column : columns) ApplyColumn(column);
  for (StrukObject* head = ChildColumn(live, static_cast<int>(dropFrom)); head != nullptr;
       head = ChildColumn(live, static_cast<int>(dropFrom))) {
    ObjectPtr gone;
    UnlinkColumn(head, gone);
  }
  if (added) AppendColumns(std::move(added), live);
  live->undoTwin.Set(target.get());
  // Its chunk no longer holds the twins it was frozen with.
  if (ColumnChunk* chunk = live->layoutCache.chunk) chunk->undoDirty = true;
}

std::unique_ptr<StructogramPatch> StructogramPatch::Prepare(StrukContext& ctx, StrukObject* root,
                                                            const FrozenBoxPtr& target) {
  if (IsTwin(root, target.get())) return nullptr;
  std::unique_ptr<StructogramPatch> patch(new StructogramPatch());
  patch->root_ = std::make_unique<Box>(root, target);
  patch->root_->Plan(ctx);
  return patch;
}

ObjectPtr StructogramPatch::Thaw(StrukContext& ctx, const FrozenBoxPtr& target) {
  return ThawBox(ctx, target);
}

StructogramPatch::~StructogramPatch() = default;

void StructogramPatch::Apply() noexcept {
  if (root_) root_->Apply();
}

FrozenBoxPtr FreezeStructogram(CountingHeap& heap, StrukObject* root) {
  Freezer freezer(heap);
  freezer.Box(root);
  return FrozenBoxPtr(TwinOf(root));
}

void ForgetTwins(StrukObject* box) noexcept {
  box->undoTwin.Reset();
  for (StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn) {
    for (StrukObject* b = head; b != nullptr; b = b->below) ForgetTwins(b);
  }
}

bool SameAsFrozen(const StrukObject* box, const FrozenBox& frozen) {
  if (!SameRecord(box->record, frozen)) return false;
  std::size_t k = 0;
  const StrukObject* head = box->firstChild;
  for (; head != nullptr; head = head->rightColumn, ++k) {
    if (k >= frozen.columns.size()) return false;
    const std::vector<const FrozenBoxPtr*> wanted = Flatten(frozen.columns[k]);
    std::size_t i = 0;
    for (const StrukObject* element = head; element != nullptr; element = element->below, ++i) {
      if (i >= wanted.size() || !SameAsFrozen(element, **wanted[i])) return false;
    }
    if (i != wanted.size()) return false;
  }
  return k == frozen.columns.size();
}

}  // namespace zelm
