// The layout's trail: writing down the lines of the boxes as pass 1 visits them, and asking for
// them a fixed number of visits ahead.
#include "layout/layout_trail.h"

#include <algorithm>
#include <new>

#include "model/column_index.h"
#include "model/object_kind.h"
#include "model/struk_object.h"

namespace zelm {
namespace {

constexpr std::uintptr_t kLineBytes = 64;
constexpr std::uintptr_t kLineMask = kLineBytes - 1;
constexpr std::uintptr_t kCountMask = 31;  // lines from the entry's line on, 0 to 31
constexpr std::uintptr_t kFirst = 32;      // the first entry of a box's group

// Kinds without fields of their own: pass 1 reads the box up to its text.
bool Plain(ObjectKind kind) {
  return kind == ObjectKind::kUndefined || kind == ObjectKind::kAnweisung ||
         kind == ObjectKind::kXIf || kind == ObjectKind::kXCase;
}

// The line nodes of a text, and with `chars` their characters, up to a few lines.
template <class F>
void ForTextLines(const TextLines& text, bool chars, F&& note) {
  constexpr int kMaxLines = 4;
  int n = 0;
  for (const LineNode* line = text.First(); line != nullptr && n < kMaxLines;
       line = line->next, ++n) {
    note(line, sizeof(LineNode));
    // Without measuring, pass 1 does not read the nodes: only the first one's address is known.
    if (!chars) return;
    if (line->line.IsNull()) continue;
    const std::string_view s = line->line.View();
    note(s.data() - 1, s.size() + 1);  // the length byte and the characters
  }
}

// Prefetches the group of entries from `at` on; returns where the next group starts.
template <int kWrite>
std::size_t FetchGroup(const std::vector<std::uintptr_t>& list, std::size_t at) {
  const std::size_t n = list.size();
  if (at >= n) return at;
  do {
    const std::uintptr_t e = list[at];
    const char* line = reinterpret_cast<const char*>(e & ~kLineMask);
    // Only asks for the lines: an address of a freed block costs a fetch, nothing more.
    for (std::uintptr_t k = 0, count = e & kCountMask; k < count; ++k)
      __builtin_prefetch(line + k * kLineBytes, kWrite, 3);
    ++at;
  } while (at < n && (list[at] & kFirst) == 0);
  return at;
}

// Recording caught up with the old entries (the tree grew): go on behind what was written.
void CatchUp(const std::vector<std::uintptr_t>& list, std::size_t& ahead, std::size_t written) {
  if (ahead >= written) return;
  ahead = written;
  while (ahead < list.size() && (list[ahead] & kFirst) == 0) ++ahead;
}

}  // namespace

void LayoutTrail::Start(const StrukObject* root, bool record, bool texts, bool unchanged) {
  withTexts_ = texts;
  visits_ = 0;
  boxAt_ = {};
  textAt_ = {};
  const bool known = owner_ == root;
  // The boxes of a tree that did not change since the trail was written lie where it says.
  if (record && known && unchanged && current_ && visited_ >= kFrom && !boxes_.empty() &&
      (charsNoted_ || !texts))
    record = false;
  if (record) {
    charsNoted_ = texts;
    current_ = true;
    recording_ = root;
    owner_ = nullptr;  // until the pass is complete
    // A small structogram stays in the caches: its pass only counts the boxes.
    if (known && visited_ < kFrom) {
      Forget();
      mode_ = Mode::kCount;
      return;
    }
    mode_ = Mode::kRecord;
  } else {
    mode_ = known && !boxes_.empty() ? Mode::kReplay : Mode::kIdle;
    if (mode_ == Mode::kIdle) return;
  }
  if (!known) {
    boxAt_.ahead = boxes_.size();
    textAt_.ahead = texts_.size();
  }
  for (std::size_t i = 0; i < kAhead; ++i) Advance();
}

void LayoutTrail::Stop() {
  if (mode_ == Mode::kRecord || mode_ == Mode::kCount) {
    boxes_.resize(boxAt_.written);
    texts_.resize(textAt_.written);
    visited_ = visits_;
    owner_ = recording_;
    try {
      for (Entries* list : {&boxes_, &texts_})
        if (list->capacity() > 2 * list->size() + 4096) list->shrink_to_fit();
    } catch (const std::bad_alloc&) {
      // The lists keep their larger blocks.
    }
  }
  mode_ = Mode::kIdle;
}

void LayoutTrail::Forget() {
  boxes_.clear();
  texts_.clear();
  boxAt_ = {};
  textAt_ = {};
}

std::size_t LayoutTrail::Lines() const {
  std::size_t lines = 0;
  for (const Entries* list : {&boxes_, &texts_})
    for (std::uintptr_t e : *list) lines += e & kCountMask;
  return lines;
}

void LayoutTrail::Advance() {
  if (mode_ == Mode::kRecord) CatchUp(boxes_, boxAt_.ahead, boxAt_.written);
  boxAt_.ahead = FetchGroup<1>(boxes_, boxAt_.ahead);
  if (!withTexts_) return;
  if (mode_ == Mode::kRecord) CatchUp(texts_, textAt_.ahead, textAt_.written);
  textAt_.ahead = FetchGroup<0>(texts_, textAt_.ahead);
}

void LayoutTrail::Note(Entries& list, Cursor& at, const void* from, std::size_t bytes, bool first) {
  if (mode_ != Mode::kRecord) return;
  const auto a = reinterpret_cast<std::uintptr_t>(from);
  const std::uintptr_t lines = bytes == 0 ? 0 : (a + bytes - 1) / kLineBytes - a / kLineBytes + 1;
  const std::uintptr_t e = (a & ~kLineMask) | std::min(lines, kCountMask) | (first ? kFirst : 0);
  if (at.written < list.size()) {
    list[at.written++] = e;
    return;
  }
  try {
    list.push_back(e);
    ++at.written;
  } catch (const std::bad_alloc&) {
    // Short of memory: the pass goes on without a trail, and the next one without prefetching.
    Forget();
    mode_ = Mode::kIdle;
    owner_ = nullptr;
  }
}

void LayoutTrail::Record(const StrukObject* box) {
  const ObjectRecord& r = box->record;
  const auto* base = reinterpret_cast<const unsigned char*>(box);
  const auto* record = reinterpret_cast<const unsigned char*>(&r.kind);
  const auto* fields = reinterpret_cast<const unsigned char*>(&r.kindFields);
  const auto* end = reinterpret_cast<const unsigned char*>(&box->parent);
  // The box's lines all at once: the pass reads them one after the other, and without a trail
  // ahead (the first run over the tree) each would be a wait of its own.
  for (const unsigned char* line = base; line < end; line += kLineBytes)
    __builtin_prefetch(line, 1, 3);
  // Passes 2 to 4 read a leaf up to its sizes, other kinds up to the end of their fields; pass 1
  // reads the rest of a plain box up to its text's list, of other kinds up to their fields' end.
  const auto* later = IsLeafKind(r.kind) ? record : end;
  const auto* first = Plain(r.kind) ? fields : end;
  Note(boxes_, boxAt_, base, static_cast<std::size_t>(later - base), true);
  Note(texts_, textAt_, later, first > later ? static_cast<std::size_t>(first - later) : 0, true);
  auto noteBox = [this](const void* from, std::size_t bytes) {
    Note(boxes_, boxAt_, from, bytes, false);
  };
  auto noteText = [this](const void* from, std::size_t bytes) {
    Note(texts_, textAt_, from, bytes, false);
  };
  if (r.kind != ObjectKind::kParallel) ForTextLines(r.text, withTexts_, noteText);
  if (box->layoutCache.chunk != nullptr) noteBox(box->layoutCache.chunk, sizeof(ColumnChunk));
  if (Plain(r.kind)) return;
  if (r.kind == ObjectKind::kFor) {
    if (const ForFields* f = r.ForPart()) ForTextLines(f->text2, withTexts_, noteText);
  } else if (r.kind == ObjectKind::kCase || r.kind == ObjectKind::kParallel) {
    const ColumnsFields* f = r.ColumnsPart();
    if (f != nullptr && !f->columns.IsNull()) {
      const int n = std::clamp<int>(f->columnCount, 1, kMaxColumns);
      noteBox(&f->columns[0], static_cast<std::size_t>(n) * sizeof(ColumnGeometry));
    }
  }
}

}  // namespace zelm
