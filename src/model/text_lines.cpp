// TextLines: a doubly linked list of line nodes holding heap strings.
#include "model/text_lines.h"

#include <cassert>
#include <utility>

namespace zelm {
namespace {

// A detached node holding s, or null when either block cannot be had.
LineNode* NewLineNode(Heap& heap, std::string_view s) {
  // Both blocks are obtained before anything is linked, so a shortage at either one returns null
  // with no list touched.
  HeapString line = NewHeapString(heap, s);
  if (line.IsNull()) return nullptr;
  LineNode* node = HeapNew<LineNode>(heap);
  if (node == nullptr) return nullptr;
  node->line = std::move(line);
  return node;
}

}  // namespace

// The source keeps its heap but loses its first node, so only one of the two destructors frees the
// chain.
TextLines::TextLines(TextLines&& other) noexcept : heap_(other.heap_), first_(other.first_) {
  other.first_ = nullptr;
}

TextLines& TextLines::operator=(TextLines&& other) noexcept {
  if (this != &other) {
    // The old nodes must go back to the old heap, so this runs before heap_ is overwritten.
    Free();
    heap_ = other.heap_;
    first_ = other.first_;
    other.first_ = nullptr;
  }
  return *this;
}

void TextLines::Free() noexcept {
  LineNode* node = first_;
  first_ = nullptr;
  while (node != nullptr) {
    // The successor is read first because the delete takes the node's links with it.
    LineNode* next = node->next;
    HeapDelete(*heap_, node);
    node = next;
  }
}

LineNode* TextLines::InsertLineAfter(LineNode* after, std::string_view s) {
  // The node is complete before any link changes; a failure here leaves the text as it was.
  LineNode* node = NewLineNode(*heap_, s);
  if (node == nullptr) return nullptr;
  if (after == nullptr) {
    node->next = first_;
    if (first_ != nullptr) first_->prev = node;
    first_ = node;
  } else {
    node->prev = after;
    node->next = after->next;
    if (after->next != nullptr) after->next->prev = node;
    after->next = node;
  }
  return node;
}

bool TextLines::ReplaceLine(LineNode* node, std::string_view s) {
  assert(node != nullptr);
  // The old string is still held while the new one is made, so for a moment the heap must have
  // room for both.
  HeapString line = NewHeapString(*heap_, s);
  if (line.IsNull()) return false;
  node->line = std::move(line);
  return true;
}

void TextLines::RemoveLine(LineNode* node) noexcept {
  if (node == nullptr) return;
  if (node->prev != nullptr) {
    node->prev->next = node->next;
  } else {
    first_ = node->next;
  }
  if (node->next != nullptr) node->next->prev = node->prev;
  HeapDelete(*heap_, node);
}

void SetText(std::string_view s, TextLines& text) {
  // The old lines are freed before s is copied, so s must not be a view into this text.
  text.Free();
  text.InsertLineAfter(nullptr, s);
}

bool AppendLine(TextLines& text, std::string_view s) {
  // A null text leaves last null, which InsertLineAfter takes as a new first line.
  LineNode* last = text.First();
  while (last != nullptr && last->next != nullptr) last = last->next;
  return text.InsertLineAfter(last, s) != nullptr;
}

int LineCount(const TextLines& text) {
  int count = 0;
  for (const LineNode* node = text.First(); node != nullptr; node = node->next) ++count;
  return count;
}

std::string GetLine(const TextLines& text, int n) {
  if (n <= 0) return {};
  const LineNode* node = text.First();
  // With two lines and n = 3 the second step reaches null, and the result is empty.
  for (int i = 1; node != nullptr && i < n; ++i) node = node->next;
  return node == nullptr ? std::string() : GetHeapString(node->line);
}

TextLines CopyText(const TextLines& text, Heap& heap) {
  TextLines copy(heap);
  LineNode* last = nullptr;
  for (const LineNode* node = text.First(); node != nullptr; node = node->next) {
    last = copy.InsertLineAfter(last, node->line.View());
    if (last == nullptr) {
      copy.Free();
      break;
    }
  }
  return copy;
}

TextLines CopyText(const TextLines& text) { return CopyText(text, text.heap()); }

void FreeText(TextLines& text) { text.Free(); }

bool DeleteLine(TextLines& text, int n) {
  // The count check keeps the walk below from running off the end. The null check is needed as
  // well: for n = 0 an empty text would pass the count.
  if (text.IsNull() || LineCount(text) < n) return false;
  LineNode* node = text.First();
  for (int i = 1; i < n; ++i) node = node->next;
  text.RemoveLine(node);
  return true;
}

}  // namespace zelm
