// Block commands: marking, copying, moving, deleting, indenting, reading from and writing to a
// file, and going to the block's ends. Each command that changes the text takes the lines it
// touches out as strings, computes the new lines, checks that every changed line fits, and then
// replaces the old lines in one step that a shortage of memory cannot leave half done.
#include <algorithm>
#include <sstream>
#include <string>

#include "editor/editor.h"
#include "editor/work_line.h"
#include "model/text_file.h"
#include "platform/files.h"

namespace zelm {
namespace {

// Copying, moving and deleting a block follow one path. LocateBlock stores the work line and
// checks the markers, TakeRegion copies the lines that hold both the block and the cursor, and
// PositionIn turns expanded columns into offsets in these compressed lines. The span functions
// change the copy, PutRegion brings it into the text, and ColumnIn gives the new columns.
// AfterTextChange follows PutRegion whether it worked or not, finding the cursor's line again and
// loading it; indenting and reading a file end the same way.
constexpr std::string_view kReadPrompt = "Datei zum Lesen: ";
constexpr std::string_view kWritePrompt = "Datei zum Schreiben: ";
constexpr std::string_view kFileTooLargeNotice =
    "|Die Datei ist zu gro\xE1|f\x81r den Editor und wurde|nicht gelesen!";
// More text than anybody edits here; a larger file is refused rather than read in part.
constexpr std::size_t kMaxEditorFileBytes = std::size_t(16) << 20;
constexpr std::string_view kLineEnd = "\r\n";

// Whether `line` (compressed) still fits the editor's line once stored and expanded.
bool Fits(const std::string& line, int tabWidth) {
  return LineFits(ExpandLine(StoredForm(line), tabWidth));
}

// The longest start of `piece` that fits between `prefix` and `suffix`.
void CutToFit(std::string& piece, const std::string& prefix, const std::string& suffix,
              int tabWidth) {
  if (Fits(prefix + piece + suffix, tabWidth)) return;
  std::size_t low = 0, high = piece.size();  // low fits (or nothing does), high does not
  // With 300 characters and room for 255 this tries 150, 225, 262, 243, 252, 257, 254, 255 and 256
  // and ends with low at 255.
  while (high - low > 1) {
    const std::size_t mid = (low + high) / 2;
    if (Fits(prefix + piece.substr(0, mid) + suffix, tabWidth)) {
      low = mid;
    } else {
      high = mid;
    }
  }
  piece.resize(low);
}

// Cuts the lines read from a file so that each fits the editor's line once joined with the text
// before and after the cursor: the file's lines are cut, never the text already there.
void FitPieces(std::vector<std::string>& pieces, const std::string& before, const std::string& rest,
               int tabWidth) {
  if (pieces.size() == 1) {
    CutToFit(pieces.front(), before, rest, tabWidth);
    return;
  }
  // Of several pieces only the first joins the text before the cursor and only the last the text
  // behind it; those between become lines of their own.
  CutToFit(pieces.front(), before, {}, tabWidth);
  for (std::size_t i = 1; i + 1 < pieces.size(); ++i) CutToFit(pieces[i], {}, {}, tabWidth);
  CutToFit(pieces.back(), {}, rest, tabWidth);
}

}  // namespace

Editor::Region Editor::TakeRegion(int firstLine, int lastLine) const {
  Region region;
  region.firstLine = firstLine;
  LineNode* node = NodeAt(firstLine);
  for (int n = firstLine; n <= lastLine && node != nullptr; ++n, node = node->next) {
    region.lines.emplace_back(node->line.View());
  }
  return region;
}

bool Editor::PutRegion(const Region& before, const Region& after) {
  std::vector<std::string> lines;
  lines.reserve(after.lines.size());
  for (const std::string& line : after.lines) {
    std::string stored = StoredForm(line);
    // A line that was in the region before passes unchecked, even if it is too long for the
    // editor; only newly made lines have to fit.
    const bool unchanged =
        std::find(before.lines.begin(), before.lines.end(), stored) != before.lines.end();
    if (!unchanged && !LineFits(ExpandLine(stored, options_.tabWidth))) {
      Beep();
      return false;
    }
    lines.push_back(std::move(stored));
  }
  // Only the lines that differ are replaced.
  const std::size_t oldSize = before.lines.size();
  const std::size_t newSize = lines.size();
  std::size_t head = 0;
  while (head < oldSize && head < newSize && before.lines[head] == lines[head]) ++head;
  std::size_t tail = 0;
  // Stops at the lines head has already taken, so none is counted twice. Turning A A into A A A
  // gives head 2 and tail 0, hence no old line to remove and one to insert.
  while (tail < oldSize - head && tail < newSize - head &&
         before.lines[oldSize - 1 - tail] == lines[newSize - 1 - tail]) {
    ++tail;
  }
  const int oldCount = static_cast<int>(oldSize - head - tail);
  const int firstChanged = before.firstLine + static_cast<int>(head);
  LineNode* firstOld = oldCount > 0 ? NodeAt(firstChanged) : nullptr;
  // New lines go in behind the last old line that changes, or, if none does, behind the line
  // before the gap; null means the start of the text.
  LineNode* anchor = firstOld;
  for (int i = 1; i < oldCount; ++i) anchor = anchor->next;
  if (oldCount == 0) anchor = firstChanged > 1 ? NodeAt(firstChanged - 1) : nullptr;
  std::vector<LineNode*> inserted;
  LineNode* previous = anchor;
  // All new lines are in the text before an old one goes, so after a shortage it is enough to
  // remove the inserted ones to have the former text.
  for (std::size_t i = head; i < newSize - tail; ++i) {
    LineNode* node = text_.InsertLineAfter(previous, lines[i]);
    if (node == nullptr) {
      for (LineNode* n : inserted) text_.RemoveLine(n);
      Beep();
      return false;
    }
    inserted.push_back(node);
    previous = node;
  }
  LineNode* node = firstOld;
  for (int i = 0; i < oldCount; ++i) {
    LineNode* next = node->next;
    text_.RemoveLine(node);
    node = next;
  }
  // The cursor's old node may be among the removed ones. GoToLine, called by AfterTextChange, sets
  // it again, and StoreWorkLine must not run before that.
  s_.currentLine = nullptr;
  return true;
}

TextPosition Editor::PositionIn(const Region& region, int lineNumber, int column) const {
  const int index = lineNumber - region.firstLine;
  const std::string expanded =
      ExpandLine(region.lines[static_cast<std::size_t>(index)], options_.tabWidth);
  return {index, PositionOfColumn(expanded, column)};
}

int Editor::ColumnIn(const Region& region, TextPosition p) const {
  return std::min(ColumnOfPosition(region.lines[static_cast<std::size_t>(p.line)], p.position,
                                   options_.tabWidth),
                  kMaxWorkLine);
}

void Editor::AfterTextChange(int lineNumber, int column) {
  s_.blockBegin.line = nullptr;
  s_.blockEnd.line = nullptr;
  s_.firstLine = text_.First();
  // Uses s_.row as it stands, so a command that moves the cursor to another line adjusts the row
  // first.
  GoToLine(lineNumber, s_.row);
  s_.column = std::clamp(column, 1, kMaxWorkLine);
}

bool Editor::LocateBlock() {
  // The regions are taken from the stored text, so what was typed into the work line has to be
  // there first.
  StoreWorkLine();
  if (!BlockValid()) return false;
  const int count = CountLines();
  if (s_.blockBegin.lineNumber > count || s_.blockEnd.lineNumber > count) return false;
  s_.blockBegin.line = NodeAt(s_.blockBegin.lineNumber);
  s_.blockEnd.line = NodeAt(s_.blockEnd.lineNumber);
  return true;
}

namespace {

bool Before(int lineA, int columnA, int lineB, int columnB) {
  return lineA < lineB || (lineA == lineB && columnA < columnB);
}

}  // namespace

bool Editor::CursorInBlock() const {
  const BlockMarker& b = s_.blockBegin;
  const BlockMarker& e = s_.blockEnd;
  // The begin counts as inside and the end does not: with a block from column 5 to 9 of a line,
  // columns 5 to 8 are inside.
  return !Before(s_.lineNumber, s_.column, b.lineNumber, b.column) &&
         Before(s_.lineNumber, s_.column, e.lineNumber, e.column);
}

bool Editor::CursorOnBlockEnd() const {
  return s_.lineNumber == s_.blockEnd.lineNumber && s_.column == s_.blockEnd.column;
}

void Editor::MarkBegin() {
  s_.blockBegin.lineNumber = s_.lineNumber;
  s_.blockBegin.column = s_.column;
  s_.blockBegin.set = s_.blockEnd.set = true;
  RedrawWindow();
}

void Editor::MarkEnd() {
  s_.blockEnd.lineNumber = s_.lineNumber;
  s_.blockEnd.column = s_.column;
  s_.blockBegin.set = s_.blockEnd.set = true;
  RedrawWindow();
}

void Editor::HideBlock() {
  s_.blockBegin.set = !s_.blockBegin.set;
  s_.blockEnd.set = !s_.blockEnd.set;
  RedrawWindow();
}

void Editor::MarkWord() {
  int c = s_.column;
  if (!IsWordAt(c)) {
    if (!IsWordAt(c - 1)) return;
    --c;
  }
  int first = c;
  while (first > 1 && IsWordAt(first - 1)) --first;
  // Ends one column behind the word, as the end marker is exclusive: a word in columns 4 to 7
  // gives 4 and 8.
  int end = c;
  while (IsWordAt(end)) ++end;
  s_.blockBegin.lineNumber = s_.blockEnd.lineNumber = s_.lineNumber;
  s_.blockBegin.column = first;
  s_.blockEnd.column = end;
  s_.blockBegin.set = s_.blockEnd.set = true;
  RedrawWindow();
}

void Editor::MarkLine() {
  s_.blockBegin.lineNumber = s_.lineNumber;
  s_.blockBegin.column = 1;
  // Ending at column 1 of the next line puts the line break into the block as well.
  if (s_.currentLine->next != nullptr) {
    LineDown();
    s_.column = 1;
  }
  s_.blockEnd.lineNumber = s_.lineNumber;
  s_.blockEnd.column = 1;
  s_.blockBegin.set = s_.blockEnd.set = true;
  RedrawWindow();
}

void Editor::CopyBlock() {
  if (!LocateBlock()) return;
  // A copy cannot go into the middle of the block itself; at its very begin the cursor is allowed.
  if (CursorInBlock() &&
      !(s_.lineNumber == s_.blockBegin.lineNumber && s_.column == s_.blockBegin.column)) {
    return;
  }
  const int first = std::min(s_.lineNumber, s_.blockBegin.lineNumber);
  const int last = std::max(s_.lineNumber, s_.blockEnd.lineNumber);
  const Region before = TakeRegion(first, last);
  Region after = before;
  const TextPosition from = PositionIn(before, s_.blockBegin.lineNumber, s_.blockBegin.column);
  const TextPosition to = PositionIn(before, s_.blockEnd.lineNumber, s_.blockEnd.column);
  const TextPosition at = PositionIn(before, s_.lineNumber, s_.column);
  Heap& heap = text_.heap();
  // The callback reports a shortage when less is free than the reserve, one byte and what is
  // copied so far: with 500 copied, below 1501.
  const auto pieces = CopySpan(before.lines, from, to, [&heap](std::size_t copied) {
    return heap.Available() < kEditorMemoryReserve + 1 + copied;
  });
  const TextPosition end = InsertSpan(after.lines, at, pieces);
  if (!PutRegion(before, after)) {
    AfterTextChange(s_.lineNumber, s_.column);
    return;
  }
  s_.blockBegin.lineNumber = s_.lineNumber;
  s_.blockBegin.column = ColumnIn(after, at);
  s_.blockEnd.lineNumber = first + end.line;
  s_.blockEnd.column = ColumnIn(after, end);
  AfterTextChange(s_.lineNumber, s_.column);
  RedrawWindow();
}

void Editor::MoveBlock() {
  if (!LocateBlock()) return;
  if (CursorInBlock() || CursorOnBlockEnd()) return;
  const int first = std::min(s_.lineNumber, s_.blockBegin.lineNumber);
  const int last = std::max(s_.lineNumber, s_.blockEnd.lineNumber);
  const Region before = TakeRegion(first, last);
  Region after = before;
  const TextPosition from = PositionIn(before, s_.blockBegin.lineNumber, s_.blockBegin.column);
  const TextPosition to = PositionIn(before, s_.blockEnd.lineNumber, s_.blockEnd.column);
  TextPosition at = PositionIn(before, s_.lineNumber, s_.column);
  const auto pieces = CopySpan(before.lines, from, to);
  // Deleting first keeps the offsets from and to valid; the target place at then has to be
  // corrected for the missing text.
  DeleteSpan(after.lines, from, to);
  // A cursor behind the block on its last line follows the text that now joins blockBegin; a
  // cursor below the block moves up with the removed lines.
  if (at.line == to.line && at.position >= to.position) {
    at = {from.line, from.position + (at.position - to.position)};
  } else if (at.line > to.line) {
    at.line -= to.line - from.line;
  }
  const TextPosition end = InsertSpan(after.lines, at, pieces);
  if (!PutRegion(before, after)) {
    AfterTextChange(s_.lineNumber, s_.column);
    return;
  }
  const int lineNumber = first + at.line;
  s_.row -= s_.lineNumber - lineNumber;
  s_.blockBegin.lineNumber = lineNumber;
  s_.blockBegin.column = ColumnIn(after, at);
  s_.blockEnd.lineNumber = first + end.line;
  s_.blockEnd.column = ColumnIn(after, end);
  AfterTextChange(lineNumber, s_.blockBegin.column);
  RedrawWindow();
}

void Editor::DeleteBlock() {
  if (!LocateBlock()) return;
  const int first = std::min(s_.lineNumber, s_.blockBegin.lineNumber);
  const int last = std::max(s_.lineNumber, s_.blockEnd.lineNumber);
  const Region before = TakeRegion(first, last);
  Region after = before;
  const TextPosition from = PositionIn(before, s_.blockBegin.lineNumber, s_.blockBegin.column);
  const TextPosition to = PositionIn(before, s_.blockEnd.lineNumber, s_.blockEnd.column);
  TextPosition at = PositionIn(before, s_.lineNumber, s_.column);
  DeleteSpan(after.lines, from, to);
  // A cursor inside the block, its end included, has lost its text and goes to where the block
  // began.
  if (at >= from && at <= to) {
    at = from;
  } else if (at.line == to.line && at.position > to.position) {
    at = {from.line, from.position + (at.position - to.position)};
  } else if (at.line > to.line) {
    at.line -= to.line - from.line;
  }
  if (!PutRegion(before, after)) {
    AfterTextChange(s_.lineNumber, s_.column);
    return;
  }
  const int lineNumber = first + at.line;
  s_.row -= s_.lineNumber - lineNumber;
  s_.blockBegin.set = s_.blockEnd.set = false;
  AfterTextChange(lineNumber, ColumnIn(after, at));
  RedrawWindow();
}

void Editor::IndentBlock(bool indent) {
  if (!LocateBlock()) return;
  if (!CursorInBlock() && !CursorOnBlockEnd()) return;
  BlockMarker& b = s_.blockBegin;
  BlockMarker& e = s_.blockEnd;
  const Region before = TakeRegion(b.lineNumber, e.lineNumber);
  Region after = before;
  TextPosition from = PositionIn(before, b.lineNumber, b.column);
  TextPosition to = PositionIn(before, e.lineNumber, e.column);
  const int lastLine = e.column == 1 ? e.lineNumber - 1 : e.lineNumber;
  std::vector<bool> changed(after.lines.size(), false);
  for (int n = b.lineNumber; n <= lastLine; ++n) {
    const auto i = static_cast<std::size_t>(n - b.lineNumber);
    std::string& line = after.lines[i];
    // Empty lines stay empty, and when unindenting, a line that starts with anything but a blank,
    // a tab included, stays as it is.
    if (indent && !line.empty()) {
      line.insert(line.begin(), ' ');
      changed[i] = true;
    } else if (!indent && !line.empty() && line.front() == ' ') {
      line.erase(line.begin());
      changed[i] = true;
    }
  }
  const int step = indent ? 1 : -1;
  // The begin moves with the first character it marked. Only when unindenting from column 1 does
  // it stay, as there is no column to its left.
  if (changed[static_cast<std::size_t>(from.line)] && (indent || b.column > 1)) {
    from.position = std::max(0, from.position + step);
  }
  if (changed[static_cast<std::size_t>(to.line)] && e.column > 1) {
    to.position = std::max(0, to.position + step);
  }
  if (!PutRegion(before, after)) {
    AfterTextChange(s_.lineNumber, s_.column);
    return;
  }
  b.column = ColumnIn(after, from);
  e.column = ColumnIn(after, to);
  s_.row -= s_.lineNumber - b.lineNumber;
  AfterTextChange(b.lineNumber, b.column);
  RedrawWindow();
}

void Editor::ReadBlock() {
  std::string name;
  std::string bytes;
  // Only a regular file is read, and none larger than the text's memory can take.
  const std::size_t limit = std::min(kMaxEditorFileBytes, text_.heap().Available());
  // Asks until a file is read: other errors bring the prompt back with the same name to correct,
  // an empty name gives up, and a file that is too large ends with the notice.
  for (;;) {
    name = PromptInput(std::string(kReadPrompt), name, 1, 1);
    if (name.empty()) {
      AfterPrompt();
      return;
    }
    const ErrorCode code = Files().ReadRegularFile(name, bytes, limit);
    if (code == kOk) break;
    if (code == kDosNotEnoughMemory) {
      AfterPrompt();
      devices_.host.ShowNotice(kFileTooLargeNotice);
      RedrawWindow();
      return;
    }
  }
  AfterPrompt();
  std::istringstream in(std::move(bytes));
  TextLines loaded(text_.heap());
  LoadLines(in, loaded);
  std::vector<std::string> pieces;
  for (const LineNode* node = loaded.First(); node != nullptr; node = node->next) {
    pieces.emplace_back(node->line.View());
  }
  // The loaded lines lie on the text's own heap; freeing them makes room for the lines PutRegion
  // inserts.
  loaded.Free();
  if (pieces.empty()) return;
  StoreWorkLine();
  const Region before = TakeRegion(s_.lineNumber, s_.lineNumber);
  Region after = before;
  const TextPosition at = PositionIn(before, s_.lineNumber, s_.column);
  // Without this cut PutRegion would refuse the whole file for one line that is too long.
  FitPieces(pieces, PartBefore(after.lines[static_cast<std::size_t>(at.line)], at.position),
            PartFrom(after.lines[static_cast<std::size_t>(at.line)], at.position),
            options_.tabWidth);
  const TextPosition end = InsertSpan(after.lines, at, pieces);
  if (!PutRegion(before, after)) {
    AfterTextChange(s_.lineNumber, s_.column);
    return;
  }
  s_.blockBegin.lineNumber = s_.lineNumber;
  s_.blockBegin.column = ColumnIn(after, at);
  s_.blockEnd.lineNumber = s_.lineNumber + end.line;
  s_.blockEnd.column = ColumnIn(after, end);
  s_.blockBegin.set = s_.blockEnd.set = true;
  AfterTextChange(s_.lineNumber, s_.column);
  RedrawWindow();
}

void Editor::WriteBlock() {
  if (!LocateBlock()) return;
  const std::string name = PromptInput(std::string(kWritePrompt), std::string(), 1, 1);
  AfterPrompt();
  s_.blockBegin.line = s_.blockEnd.line = nullptr;
  if (name.empty()) return;
  const BlockMarker& b = s_.blockBegin;
  const BlockMarker& e = s_.blockEnd;
  const Region region = TakeRegion(b.lineNumber, e.lineNumber);
  const auto pieces = CopySpan(region.lines, PositionIn(region, b.lineNumber, b.column),
                               PositionIn(region, e.lineNumber, e.column));
  std::string out;
  if (pieces.size() == 1) {
    out = pieces.front();
  } else {
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
      out += pieces[i];
      out += kLineEnd;
    }
    if (e.column == 1) {
      out += kLineEnd;
    } else {
      out += pieces.back();
    }
  }
  // Without a backup, but never leaving a half-written file in place of the previous one. The
  // command reports nothing, but a block that did not reach the file gets the bell.
  if (Files().ReplaceFileWith(name, out) != kOk) Beep();
}

void Editor::GoToMarker(const BlockMarker& marker) {
  StoreWorkLine();
  const int target = std::clamp(marker.lineNumber, 1, CountLines());
  const int top = s_.lineNumber - s_.row + 1;
  int row = 0;
  if (target >= top && target <= top + s_.rows - 1) {
    row = target - top + 1;
  } else {
    row = target % s_.rows;
    if (row == 0) row = 1;
  }
  GoToLine(target, row);
  s_.column = std::clamp(marker.column, 1, kMaxWorkLine);
  if (s_.column > s_.scrollColumn + s_.width) s_.scrollColumn = s_.column - s_.width;
  RedrawWindow();
}

}  // namespace zelm
