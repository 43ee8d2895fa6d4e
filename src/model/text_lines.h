#pragma once
// TextLines: the multi-line text of a box, a doubly linked list of line nodes each holding one
// heap string. The text is reached through its first node; the empty text is the null text (no
// node). A TextLines owns its nodes and frees them when it goes; it remembers the Heap it takes
// memory from, so that operations that add lines need no further argument. Lines count from 1.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/heap.h"
#include "model/heap_string.h"

namespace zelm {

struct LineNode {
  HeapString line;
  LineNode* next = nullptr;
  LineNode* prev = nullptr;
};

class TextLines {
 public:
  explicit TextLines(Heap& heap) : heap_(&heap) {}
  TextLines(TextLines&& other) noexcept;
  TextLines& operator=(TextLines&& other) noexcept;  // frees this text first
  TextLines(const TextLines&) = delete;
  TextLines& operator=(const TextLines&) = delete;
  ~TextLines() { Free(); }

  bool IsNull() const { return first_ == nullptr; }
  LineNode* First() const { return first_; }
  Heap& heap() const { return *heap_; }
  void Free() noexcept;

  // Line-level editing for the text editor. Each returns null / false when memory is short and
  // then leaves the text exactly as it was.
  // A new line after `after` (null: a new first line).
  LineNode* InsertLineAfter(LineNode* after, std::string_view s);
  // Replaces the characters of one line; on shortage the line keeps its old characters.
  bool ReplaceLine(LineNode* node, std::string_view s);
  // Removes and frees one node of this text.
  void RemoveLine(LineNode* node) noexcept;

 private:
  friend bool DeleteLine(TextLines& text, int n);
  Heap* heap_;
  LineNode* first_ = nullptr;
};

// Frees the old text and makes a text of one line holding s; leaves the text null when memory is
// short.
void SetText(std::string_view s, TextLines& text);
// Adds a line after the last (a null text becomes a one-line text); false when memory is short
// (text unchanged).
bool AppendLine(TextLines& text, std::string_view s);
// Number of lines; 0 for the null text.
int LineCount(const TextLines& text);
// Line n; empty when n <= 0 or n > LineCount.
std::string GetLine(const TextLines& text, int n);
// A deep copy from the same heap; null for null or when memory runs out (nothing is kept).
TextLines CopyText(const TextLines& text);
// A deep copy from another heap.
TextLines CopyText(const TextLines& text, Heap& heap);
// Frees every line and node; null afterwards.
void FreeText(TextLines& text);
// Removes line n (n <= 1 removes the first); false when the text has fewer than n lines.
bool DeleteLine(TextLines& text, int n);

}  // namespace zelm
