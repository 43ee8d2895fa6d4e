// Expanding, compressing and storing the work line, and converting between its columns and the
// offsets of the stored line.
#include "editor/work_line.h"

namespace zelm {

// Converts a line between its stored and its expanded form and maps positions between the two.
// ExpandLine and CompressLine are the base pair, and the other conversions and length checks build
// on them without keeping any state. Since CompressLine drops every NUL, a NUL cannot survive as
// text.
std::string ExpandLine(std::string_view compressed, int tabWidth) {
  std::string out;
  out.reserve(compressed.size() + 8);
  for (char c : compressed) {
    out.push_back(c);
    if (c == kTab) {
      const int column = static_cast<int>(out.size());
      // tabWidth must be at least 1. With width 8, a tab in column 3 gets 8 - 2 - 1 = 5 fillers,
      // so the next character lands in column 9.
      const int fillers = tabWidth - ((column - 1) % tabWidth) - 1;
      out.append(static_cast<std::size_t>(fillers), kFiller);
    }
  }
  return out;
}

std::string CompressLine(std::string_view expanded) {
  std::string out;
  out.reserve(expanded.size());
  for (char c : expanded) {
    if (c != kFiller) out.push_back(c);
  }
  return out;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == kTab; }

std::string StoredForm(std::string_view expanded) {
  std::size_t end = expanded.size();
  while (end > 0 && (expanded[end - 1] == kFiller || IsBlankOrTab(expanded[end - 1]))) --end;
  return CompressLine(expanded.substr(0, end));
}

std::string NormaliseLine(std::string_view expanded, int tabWidth) {
  return ExpandLine(CompressLine(expanded), tabWidth);
}

bool LineFits(std::string_view expanded) {
  return static_cast<int>(expanded.size()) <= kMaxWorkLine &&
         static_cast<int>(StoredForm(expanded).size()) <= kMaxStoredLine;
}

bool WorkLineFits(std::string_view expanded) {
  return static_cast<int>(expanded.size()) <= kMaxWorkLine;
}

int PositionOfColumn(std::string_view expanded, int column) {
  const int length = static_cast<int>(expanded.size());
  int position = 0;
  const int inside = column - 1 < length ? column - 1 : length;
  for (int i = 0; i < inside; ++i) {
    if (expanded[static_cast<std::size_t>(i)] != kFiller) ++position;
  }
  // For "abc" and column 6, the three characters count 3 and the two blanks before the column make
  // it 5.
  if (column - 1 > length) position += column - 1 - length;
  return position;
}

int ColumnOfPosition(std::string_view compressed, int position, int tabWidth) {
  const int length = static_cast<int>(compressed.size());
  const int inside = position < length ? position : length;
  // Fillers depend only on what precedes them, so expanding the prefix is enough: offset 2 of
  // "a\tb" at width 8 gives 8 + 1 = 9.
  const int columns = static_cast<int>(ExpandLine(compressed.substr(0, inside), tabWidth).size());
  return columns + 1 + (position > length ? position - length : 0);
}

}  // namespace zelm
