// The editor's window: text rows with the block highlighted, the status line and the one-line
// prompts on the status row.
#include <algorithm>
#include <string>

#include "editor/command_codes.h"
#include "editor/editor.h"
#include "editor/work_line.h"

namespace zelm {
namespace {

// Code page 437 texts of the status line.
constexpr std::string_view kStatusTemplate =
    "    Zl.      Sp.     Frei                          Hilfe:F1";
constexpr std::string_view kInsertField = " Einf\x81gen ";
// Split in two because a hex escape takes in all hex digits that follow, and the b would join
// \x9A. Both mode fields are ten cells wide, so either one covers the other.
constexpr std::string_view kOverwriteField =
    " \x9A"
    "berschr.";
constexpr std::string_view kIndentField =
    " Einr\x81"
    "ck";
constexpr std::string_view kRestoreField = "Restaur.:F10 ";
constexpr std::size_t kLargestShownMemory = 999999;

// The blanks wipe digits left by a longer number: 99 drawn over 100 in three cells is "99 ". A
// value wider than the field is returned uncut.
std::string LeftAligned(std::size_t value, std::size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace

void Editor::DrawText(int column, int row, std::string_view text, std::uint8_t attribute) {
  // Tabs and fillers typed literally into a prompt show as blanks, as in the text rows.
  std::string cells(text);
  std::replace_if(
      cells.begin(), cells.end(), [](char c) { return c == kFiller || c == kTab; }, ' ');
  devices_.screen.DrawCells(column, row, cells, attribute);
}

void Editor::DrawStatusLine() {
  if (!s_.statusLine) return;
  const std::uint8_t colour = records_.colours.status;
  DrawText(1, 1, kStatusTemplate, colour);
  DrawText(33, 1, options_.insertMode ? kInsertField : kOverwriteField, colour);
  if (s_.width > 42)
    DrawText(42, 1, std::string(static_cast<std::size_t>(s_.width - 42), ' '), colour);
  if (options_.indentMode) DrawText(42, 1, kIndentField, colour);
  if (hasBackup_) DrawText(61, 1, kRestoreField, colour);
  // Must come last, since the template has just blanked the number fields.
  DrawStatusNumbers();
}

void Editor::DrawStatusNumbers() {
  const std::uint8_t colour = records_.colours.status;
  DrawText(9, 1, LeftAligned(static_cast<std::size_t>(s_.lineNumber), 5), colour);
  DrawText(18, 1, LeftAligned(static_cast<std::size_t>(s_.column), 3), colour);
  // The field has six places; a modern heap is shown as its largest six-digit value.
  const std::size_t free = std::min(text_.heap().Available(), kLargestShownMemory);
  DrawText(27, 1, LeftAligned(free, 6), colour);
}

// `from` is a column of the line, `toWindowColumn` one of the window, so only the first is shifted
// by the scroll. With scrollColumn 10 and width 78, from 1 to 78 shows line columns 11 to 88.
// Columns past the line's end are drawn as blanks, which clears older text there.
void Editor::DrawSegment(const std::string& line, int from, int toWindowColumn,
                         std::uint8_t attribute, int windowRow) {
  const int start = std::max(from, s_.scrollColumn + 1);
  const int last = std::min(toWindowColumn, s_.width);
  // Skips a part scrolled off to the left or empty: a block from column 5 to 8 with scrollColumn
  // 10 gives start 11 and last -3, and 1 > -3.
  if (start - s_.scrollColumn > last) return;
  std::string cells;
  for (int column = start; column <= last + s_.scrollColumn; ++column) {
    char c =
        column <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(column - 1)] : ' ';
    if (c == kFiller || c == kTab) c = ' ';
    cells.push_back(c);
  }
  DrawText(start - s_.scrollColumn, windowRow, cells, attribute);
}

// Cuts the line at the block's borders and draws each part in its own colour. Cells left of
// firstColumn are not touched. lineNumber must be the line's number in the text, as it alone
// decides whether the line lies in the block.
void Editor::DrawLine(const std::string& line, int firstColumn, int textRow, int lineNumber) {
  const std::string normal = NormaliseLine(line, options_.tabWidth);
  const int windowRow = textRow + s_.rowOffset;
  const std::uint8_t text = records_.colours.text;
  const std::uint8_t block = records_.colours.block;
  const int sc = s_.scrollColumn;
  const int w = s_.width;
  const BlockMarker& b = s_.blockBegin;
  const BlockMarker& e = s_.blockEnd;
  auto segment = [&](int from, int to, std::uint8_t attribute) {
    DrawSegment(normal, std::max(from, firstColumn), to, attribute, windowRow);
  };
  if (!BlockValid() || lineNumber < b.lineNumber || lineNumber > e.lineNumber) {
    segment(1, w, text);
  } else if (b.lineNumber == e.lineNumber) {
    // The end column is exclusive: a block from column 5 to 9, unscrolled, colours cells 5 to 8,
    // and normal text resumes at 9.
    segment(1, b.column - 1 - sc, text);
    segment(b.column, e.column - 1 - sc, block);
    segment(e.column, w, text);
  } else if (lineNumber == b.lineNumber) {
    segment(1, b.column - 1 - sc, text);
    segment(b.column, w, block);
  } else if (lineNumber == e.lineNumber) {
    segment(1, e.column - 1 - sc, block);
    segment(e.column, w, text);
  } else {
    segment(1, w, block);
  }
}

// Rows are drawn from the stored lines, so the work line is stored first; otherwise unsaved typing
// would vanish from the picture. `first` must be the line that belongs on firstRow, or the block
// colours land on the wrong lines.
void Editor::DrawWindow(LineNode* first, int firstRow) {
  StoreWorkLine();
  LineNode* node = first;
  int lineNumber = s_.lineNumber - (s_.row - firstRow);
  for (int row = firstRow; row <= s_.rows + 1; ++row) {
    if (node != nullptr) {
      DrawLine(std::string(node->line.View()), 1, row, lineNumber);
      node = node->next;
      ++lineNumber;
    } else {
      DrawText(1, row + s_.rowOffset, std::string(static_cast<std::size_t>(s_.width), ' '),
               records_.colours.text);
    }
  }
  s_.command = 0;
}

void Editor::RedrawWindow() { DrawWindow(TopLine(), 1); }

// Draws the work line rather than the stored one, so edits show before they are stored.
void Editor::RedrawRow() { DrawLine(s_.workLine, 1, s_.row, s_.lineNumber); }

// The begin must lie strictly before the end. Two markers on the same spot mark nothing, and
// markers at columns 5 and 6 of one line mark one cell.
bool Editor::BlockValid() const {
  const BlockMarker& b = s_.blockBegin;
  const BlockMarker& e = s_.blockEnd;
  if (!b.set || !e.set) return false;
  return b.lineNumber < e.lineNumber || (b.lineNumber == e.lineNumber && b.column < e.column);
}

// Gives window row 1 back after a prompt or message: to the status line if there is one, otherwise
// to the top text line.
void Editor::AfterPrompt() {
  if (s_.statusLine) {
    DrawStatusLine();
    return;
  }
  LineNode* top = TopLine();
  const int topLine = s_.lineNumber - s_.row + 1;
  // If the cursor is on the top line, its latest edits may be in the work line alone.
  DrawLine(top == s_.currentLine ? s_.workLine : std::string(top->line.View()), 1, 1, topLine);
}

// Edits only at the end of the value, apart from Delete. Enter returns the value; Escape returns
// an empty string, which callers can't tell from an emptied field.
std::string Editor::PromptInput(const std::string& prompt, std::string value, int column, int row) {
  const std::uint8_t colour = records_.colours.status;
  const int valueColumn = column + static_cast<int>(prompt.size());
  std::string shown = prompt + value;
  // Pads to the window's right edge, so nothing of a longer prompt stays visible.
  if (static_cast<int>(shown.size()) < s_.width - column + 1) {
    shown.append(static_cast<std::size_t>(s_.width - column + 1) - shown.size(), ' ');
  }
  DrawText(column, row, shown, colour);
  int inputColumn = valueColumn + static_cast<int>(value.size());
  auto append = [&](std::uint8_t c) {
    if (value.size() >= kSearchFieldLength) return;
    value.push_back(static_cast<char>(c));
    const char cell = c == 0 ? ' ' : static_cast<char>(c);
    DrawText(inputColumn, row, std::string_view(&cell, 1), colour);
    ++inputColumn;
  };
  for (;;) {
    const std::uint8_t code = reader_.ReadKeyCommand(inputColumn, row);
    if (code == kCmdEnter) break;
    if (code == kCmdLiteral) {
      const std::uint8_t literal = reader_.ReadKeyCommand(inputColumn, row);
      append(literal);
      // A literal 0 is the first half of a two-code key, so the second half is stored with it.
      if (literal == 0) append(reader_.ReadKeyCommand(inputColumn, row));
    } else if (code == 0) {
      // The second half of a two-code key is dropped; a key the user presses next is not.
      if (reader_.HasPending()) reader_.ReadKeyCommand(inputColumn, row);
    } else if (code == kCmdEscape) {
      value.clear();
      break;
    } else if (code == kCmdDeleteChar) {
      if (!value.empty()) {
        // Delete takes the first character, not the one at the cursor. The rest moves left, and
        // the added blank wipes the last cell.
        value.erase(0, 1);
        DrawText(valueColumn, row, value + " ", colour);
        --inputColumn;
      }
    } else if (code == kCmdBackspace) {
      if (!value.empty()) {
        value.pop_back();
        --inputColumn;
        DrawText(inputColumn, row, " ", colour);
      }
    } else if ((code >= 32 && code <= 126) || code >= 128) {
      append(code);
    }
  }
  return value;
}

}  // namespace zelm
