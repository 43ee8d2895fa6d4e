// The column table of CASE and PARALLEL and the shared views of the record.
#include "model/object_record.h"

#include <utility>

namespace zelm {

// The source is emptied after its pointers are taken, so the table has one owner and a later Free
// on the source returns at once.
ColumnTable::ColumnTable(ColumnTable&& other) noexcept
    : heap_(other.heap_), entries_(other.entries_) {
  other.heap_ = nullptr;
  other.entries_ = nullptr;
}

ColumnTable& ColumnTable::operator=(ColumnTable&& other) noexcept {
  if (this != &other) {
    // The old table has to go before heap_ is overwritten, because Free returns the block to the
    // heap that heap_ names.
    Free();
    heap_ = other.heap_;
    entries_ = other.entries_;
    other.heap_ = nullptr;
    other.entries_ = nullptr;
  }
  return *this;
}

bool ColumnTable::Allocate(Heap& heap) {
  // The new entries are obtained before the old ones are freed, so a failed allocation leaves the
  // present table and its heap as they were.
  Entries* entries = HeapNew<Entries>(heap);
  if (entries == nullptr) return false;
  Free();
  heap_ = &heap;
  entries_ = entries;
  return true;
}

void ColumnTable::Free() noexcept {
  if (entries_ == nullptr) return;
  // heap_ can be dereferenced here because it is set and cleared together with entries_.
  HeapDelete(*heap_, entries_);
  entries_ = nullptr;
  heap_ = nullptr;
}

ObjectName* ObjectRecord::Name() {
  if (auto* root = RootPart()) return &root->name;
  if (auto* call = CallPart()) return &call->name;
  return nullptr;
}
// Casting const away changes no record, since the other overload only looks up an address.
const ObjectName* ObjectRecord::Name() const { return const_cast<ObjectRecord*>(this)->Name(); }

double* ObjectRecord::NameSize() {
  if (auto* root = RootPart()) return &root->nameSize;
  if (auto* call = CallPart()) return &call->nameSize;
  return nullptr;
}
const double* ObjectRecord::NameSize() const { return const_cast<ObjectRecord*>(this)->NameSize(); }

TextLines* ObjectRecord::Parameters() {
  if (auto* root = RootPart()) return &root->parameters;
  if (auto* call = CallPart()) return &call->parameters;
  return nullptr;
}
const TextLines* ObjectRecord::Parameters() const {
  return const_cast<ObjectRecord*>(this)->Parameters();
}

// Null for IF, CASE and PARALLEL too: they have several columns and keep their geometry in their
// own fields.
ColumnGeometry* ObjectRecord::Body() {
  if (auto* root = RootPart()) return &root->body;
  if (auto* loop = LoopPart()) return &loop->body;
  if (auto* f = ForPart()) return &f->body;
  return nullptr;
}
const ColumnGeometry* ObjectRecord::Body() const { return const_cast<ObjectRecord*>(this)->Body(); }

}  // namespace zelm
