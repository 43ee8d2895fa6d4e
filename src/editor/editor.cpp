// The editor's state, main loop, cursor movement and line-level editing.
#include "editor/editor.h"

#include <algorithm>

#include "editor/command_codes.h"
#include "editor/work_line.h"

namespace zelm {

// Keeps the cursor, the window position and an expanded copy of the cursor's line, the work line,
// and changes them command by command. Run reads a command, Execute passes it to a handler, and
// the loop ends once Escape or Accept sets leaving_. Typing and deleting within a line change the
// work line alone; StoreWorkLine carries it into the text and LoadWorkLine fetches the line under
// currentLine. The movement commands therefore store first, move currentLine and lineNumber
// together and load last. Enter has to run before any command, since the handlers follow
// currentLine without testing it for null.
Editor::Editor(EditorRecords& records, const EditorDevices& devices, TextLines& text)
    : records_(records),
      options_(records.options),
      devices_(devices),
      text_(text),
      reader_(devices.screen, devices.input, records.mouseSteering),
      backup_(text.heap()) {}

bool Editor::Enter(const EditTextArgs& args) {
  s_ = EditorState{};
  s_.statusLine = args.statusLine;
  s_.width = std::max(1, args.width);
  s_.heightArgument = args.height;
  s_.rowOffset = s_.statusLine ? 1 : 0;
  // One row goes to the status line if there is one, and one to the text line shown below the
  // cursor's rows: height 17 gives 15 rows with a status line and 16 without.
  s_.rows = std::max(1, args.height - (s_.statusLine ? 2 : 1));
  hasBackup_ = false;
  if (args.keepBackup) {
    // A null text needs no memory to copy; otherwise a failed copy means editing without one.
    backup_ = CopyText(text_);
    // RestoreText and Escape go by this flag and not by backup_, because a null backup_ is a valid
    // copy of a null text.
    hasBackup_ = text_.IsNull() || !backup_.IsNull();
  }
  s_.keepBackup = hasBackup_;
  // The commands need at least one line to stand on. The backup is made before the line is added,
  // so cancelling gives a null text back as null.
  if (text_.IsNull() && text_.InsertLineAfter(nullptr, "") == nullptr) {
    cancelled_ = true;
    return false;
  }
  s_.firstLine = text_.First();
  s_.lineNumber = std::clamp(args.lineNumber, 1, CountLines());
  s_.currentLine = NodeAt(s_.lineNumber);
  s_.row = std::min(std::clamp(args.row, 1, s_.rows), s_.lineNumber);
  s_.column = std::clamp(args.column, 1, kMaxWorkLine);
  s_.scrollColumn = s_.column > s_.width ? s_.column - s_.width : 0;
  LoadWorkLine();
  RedrawWindow();
  DrawStatusLine();
  return true;
}

void Editor::Run() {
  while (!leaving_) {
    if (s_.statusLine) DrawStatusNumbers();
    if (text_.heap().Available() < kEditorMemoryReserve) {
      DrawText(1, 1, "Speicher voll", records_.colours.warning);
    }
    // Has to come before the read: only then does column minus scrollColumn, which ReadCommand
    // hands to the reader, lie within 1..width.
    KeepCursorVisible();
    const std::uint8_t command = ReadCommand();
    s_.command = command;
    Execute(command);
    // A command such as LineDown keeps the column, which may fall on a tab's filler in the new
    // line; the cursor then moves on to the first column behind the fillers.
    if (!leaving_) SkipFillersForward();
  }
}

void Editor::Leave(EditTextArgs& args) {
  // Escape and Accept have stored the line already, and Escape may have put back the backup, which
  // leaves currentLine null. It is null too when Enter found no memory for a first line.
  if (!leaving_ && s_.currentLine != nullptr) StoreWorkLine();
  args.column = s_.column;
  args.row = s_.row;
  args.lineNumber = s_.lineNumber;
  args.keepBackup = s_.keepBackup = cancelled_;
  backup_.Free();
  hasBackup_ = false;
}

std::uint8_t Editor::ReadCommand() {
  return reader_.ReadKeyCommand(CursorWindowColumn(), CursorWindowRow());
}

void Editor::Execute(std::uint8_t command) {
  switch (command) {
    case kCmdWordLeft:
      WordLeft();
      break;
    case kCmdRestoreText:
      RestoreText();
      break;
    case kCmdPageDown:
      PageDown();
      break;
    case kCmdCharRight:
      CharRight();
      break;
    case kCmdLineUp:
      LineUp();
      break;
    case kCmdWordRight:
      WordRight();
      break;
    case kCmdDeleteChar:
      DeleteChar();
      break;
    case kCmdBackspace:
      Backspace();
      break;
    case kCmdTab:
      InsertChar(kTab);
      break;
    case kCmdBlockPrefix:
      BlockCommand();
      break;
    case kCmdRepeatFind:
      RepeatFind();
      break;
    case kCmdEnter:
      NewLine();
      break;
    case kCmdSplitLine:
      SplitLine();
      break;
    case kCmdLiteral:
      Literal();
      break;
    case kCmdQuickPrefix:
      QuickCommand();
      break;
    case kCmdPageUp:
      PageUp();
      break;
    case kCmdCharLeft:
      CharLeft();
      break;
    case kCmdDeleteWord:
      DeleteWord();
      break;
    case kCmdToggleInsert:
      ToggleInsert();
      break;
    case kCmdScrollUp:
      ScrollUp();
      break;
    case kCmdLineDown:
      LineDown();
      break;
    case kCmdDeleteLine:
      DeleteLine();
      break;
    case kCmdScrollDown:
      ScrollDown();
      break;
    case kCmdEscape:
      Escape();
      break;
    case kCmdAccept:
      Accept();
      break;
    case kCmdHelp:
      Help();
      break;
    default:
      if (command >= 32) InsertChar(command);
      break;
  }
  s_.firstLine = text_.First();
}

// --- Work line and window ------------------------------------------------------------------

void Editor::StoreWorkLine() {
  const std::string stored = StoredForm(s_.workLine);
  if (stored != s_.currentLine->line.View()) {
    // On a shortage of memory the stored line stays as it was.
    text_.ReplaceLine(s_.currentLine, stored);
  }
  // The work line takes over whatever StoredForm changed, so its length can differ after this
  // call; code that depends on LineLength has to store first.
  s_.workLine = ExpandLine(stored, options_.tabWidth);
}

void Editor::LoadWorkLine() {
  s_.workLine = ExpandLine(s_.currentLine->line.View(), options_.tabWidth);
}

char Editor::CharAt(int column) const {
  return column >= 1 && column <= LineLength() ? s_.workLine[static_cast<std::size_t>(column - 1)]
                                               : ' ';
}

bool Editor::IsWordAt(int column) const {
  return column >= 1 && column <= LineLength() && options_.IsWordChar(CharAt(column));
}

void Editor::SkipFillersForward() {
  while (s_.column < kMaxWorkLine && s_.column <= LineLength() && CharAt(s_.column) == kFiller) {
    ++s_.column;
  }
}

LineNode* Editor::TopLine() const {
  LineNode* node = s_.currentLine;
  for (int i = 1; i < s_.row && node->prev != nullptr; ++i) node = node->prev;
  return node;
}

LineNode* Editor::NodeAt(int lineNumber) const {
  LineNode* node = text_.First();
  for (int i = 1; i < lineNumber && node != nullptr; ++i) node = node->next;
  return node;
}

int Editor::CountLines() const { return LineCount(text_); }

void Editor::Beep() { devices_.host.Beep(); }

void Editor::KeepCursorVisible() {
  // Scrolls just far enough: with width 72 and no scrolling, column 80 gives scrollColumn 8 and
  // puts the cursor in the last window column. To the left it lands in the first one.
  if (s_.column > s_.scrollColumn + s_.width) {
    s_.scrollColumn = s_.column - s_.width;
    RedrawWindow();
  } else if (s_.column <= s_.scrollColumn) {
    s_.scrollColumn = s_.column - 1;
    RedrawWindow();
  }
}

bool Editor::ReplaceWorkLine(const std::string& expanded) {
  const std::string normal = NormaliseLine(expanded, options_.tabWidth);
  if (!WorkLineFits(normal)) {
    Beep();
    return false;
  }
  s_.workLine = normal;
  return true;
}

// Keeps both markers on their text after a change in the cursor's line or the removal of that
// line; lineNumber must still name the place of the change. With deltaColumns -4 and changeColumn
// 3, a marker in column 9 goes to 5, and one in column 5, whose text is gone, falls back to 3.
// With +1 at column 3, a marker in column 4 goes to 5 and one in column 3 stays.
void Editor::ShiftMarkers(int deltaColumns, int deltaLines, int changeColumn) {
  // Hidden blocks are kept up to date too, so that showing them again shows the right text.
  for (BlockMarker* m : {&s_.blockBegin, &s_.blockEnd}) {
    if (m->lineNumber > s_.lineNumber) {
      m->lineNumber += deltaLines;
    } else if (m->lineNumber == s_.lineNumber) {
      if (deltaLines < 0) {
        m->column = 1;
      } else if (m->column + deltaColumns < changeColumn && changeColumn <= m->column) {
        m->column = changeColumn;
      } else if (changeColumn < m->column) {
        m->column += deltaColumns;
      }
    }
  }
}

// Loads without storing, because after PutRegion the previous node may be removed already. A
// caller that wants to keep the work line stores it first.
void Editor::GoToLine(int lineNumber, int row) {
  s_.lineNumber = std::clamp(lineNumber, 1, CountLines());
  s_.currentLine = NodeAt(s_.lineNumber);
  s_.row = std::min(std::clamp(row, 1, s_.rows), s_.lineNumber);
  LoadWorkLine();
}

// --- Cursor movement -----------------------------------------------------------------------

void Editor::CharRight() {
  if (s_.column < kMaxWorkLine) {
    ++s_.column;
    SkipFillersForward();
  }
}

void Editor::CharLeft() {
  if (s_.column > 1) {
    --s_.column;
    while (s_.column > 1 && s_.column <= LineLength() && CharAt(s_.column) == kFiller) {
      --s_.column;
    }
  }
}

void Editor::LineDown() {
  if (s_.currentLine->next == nullptr) return;
  StoreWorkLine();
  ++s_.lineNumber;
  s_.currentLine = s_.currentLine->next;
  LoadWorkLine();
  if (s_.row >= s_.rows) {
    RedrawWindow();
  } else {
    ++s_.row;
  }
}

void Editor::LineUp() {
  if (s_.currentLine->prev == nullptr) return;
  StoreWorkLine();
  --s_.lineNumber;
  s_.currentLine = s_.currentLine->prev;
  LoadWorkLine();
  if (s_.row <= 1) {
    RedrawWindow();
  } else {
    --s_.row;
  }
}

void Editor::PageUp() {
  if (s_.lineNumber == 1) return;
  StoreWorkLine();
  const int lines = std::min(s_.rows, s_.lineNumber) - 1;
  for (int i = 0; i < lines; ++i) s_.currentLine = s_.currentLine->prev;
  s_.lineNumber -= lines;
  if (s_.row > s_.lineNumber) s_.row = s_.lineNumber;
  LoadWorkLine();
  RedrawWindow();
}

void Editor::PageDown() {
  if (s_.currentLine->next == nullptr) return;
  StoreWorkLine();
  for (int i = 0; i < s_.rows - 1 && s_.currentLine->next != nullptr; ++i) {
    s_.currentLine = s_.currentLine->next;
    ++s_.lineNumber;
  }
  if (s_.currentLine->next == nullptr) s_.row = 1;
  LoadWorkLine();
  RedrawWindow();
}

void Editor::ScrollDown() {
  if (s_.currentLine->next == nullptr) return;
  StoreWorkLine();
  // In row 1 the cursor's line leaves the window, so the cursor goes to the next line; in a lower
  // row it stays on its line and only the row changes.
  if (s_.row == 1) {
    s_.currentLine = s_.currentLine->next;
    ++s_.lineNumber;
    LoadWorkLine();
  } else {
    --s_.row;
  }
  RedrawWindow();
}

void Editor::ScrollUp() {
  if (s_.lineNumber - s_.row + 1 <= 1) return;
  StoreWorkLine();
  if (s_.row < s_.rows) {
    ++s_.row;
  } else {
    s_.currentLine = s_.currentLine->prev;
    --s_.lineNumber;
    LoadWorkLine();
  }
  RedrawWindow();
}

void Editor::WordRight() {
  if (s_.column > LineLength()) {
    if (s_.currentLine->next == nullptr) return;
    LineDown();
    s_.column = 1;
    if (IsWordAt(1)) return;
  }
  while (s_.column <= LineLength() && IsWordAt(s_.column)) ++s_.column;
  while (s_.column <= LineLength() && !IsWordAt(s_.column)) ++s_.column;
}

void Editor::WordLeft() {
  int c = std::min(s_.column, LineLength() + 1) - 1;
  while (c >= 1 && !IsWordAt(c)) --c;
  if (c < 1) {
    if (s_.currentLine->prev != nullptr) {
      LineUp();
      s_.column = LineLength() + 1;
    } else {
      s_.column = 1;
    }
    return;
  }
  while (c > 1 && IsWordAt(c - 1)) --c;
  s_.column = c;
}

void Editor::LineStart() {
  StoreWorkLine();
  s_.column = 1;
  if (s_.scrollColumn != 0) {
    s_.scrollColumn = 0;
    RedrawWindow();
  }
}

void Editor::LineEnd() {
  // Stored first, because storing can change the length from which the end column is taken.
  StoreWorkLine();
  s_.column = std::min(LineLength() + 1, kMaxWorkLine);
  if (s_.column > s_.width) {
    s_.scrollColumn = s_.column - s_.width;
    RedrawWindow();
  }
}

void Editor::TextStart() {
  StoreWorkLine();
  s_.currentLine = text_.First();
  s_.lineNumber = 1;
  s_.column = 1;
  s_.row = 1;
  s_.scrollColumn = 0;
  LoadWorkLine();
  RedrawWindow();
}

void Editor::TextEnd() {
  StoreWorkLine();
  while (s_.currentLine->next != nullptr) {
    s_.currentLine = s_.currentLine->next;
    ++s_.lineNumber;
    if (s_.row < s_.rows) ++s_.row;
  }
  LoadWorkLine();
  s_.column = std::min(LineLength() + 1, kMaxWorkLine);
  if (s_.column > s_.width) s_.scrollColumn = s_.column - s_.width;
  RedrawWindow();
}

void Editor::WindowTop() {
  StoreWorkLine();
  while (s_.row > 1 && s_.currentLine->prev != nullptr) {
    s_.currentLine = s_.currentLine->prev;
    --s_.lineNumber;
    --s_.row;
  }
  LoadWorkLine();
}

void Editor::WindowBottom() {
  StoreWorkLine();
  while (s_.currentLine->next != nullptr && s_.row < s_.rows) {
    s_.currentLine = s_.currentLine->next;
    ++s_.lineNumber;
    ++s_.row;
  }
  LoadWorkLine();
}

// --- Editing -------------------------------------------------------------------------------

void Editor::InsertChar(std::uint8_t c) {
  if (LineLength() >= kMaxWorkLine || s_.column > kMaxStoredLine) {
    Beep();
    return;
  }
  std::string line = s_.workLine;
  const auto at = static_cast<std::size_t>(s_.column - 1);
  if (line.size() < at) line.append(at - line.size(), ' ');
  // Measured after the padding, so that markers move by the inserted character alone: column 8 in
  // a line of 5 pads to 7, the insert makes 8, and the shift is 1 and not 3.
  const int paddedLength = static_cast<int>(line.size());
  if (options_.insertMode) {
    line.insert(at, 1, static_cast<char>(c));
  } else if (at < line.size()) {
    line[at] = static_cast<char>(c);
  } else {
    line.push_back(static_cast<char>(c));
  }
  if (!ReplaceWorkLine(line)) return;
  const int changeColumn = s_.column;
  ++s_.column;
  SkipFillersForward();
  if (options_.insertMode) ShiftMarkers(LineLength() - paddedLength, 0, changeColumn);
  RedrawRow();
}

void Editor::DeleteChar() {
  if (s_.column <= LineLength()) {
    std::string line = s_.workLine;
    line.erase(static_cast<std::size_t>(s_.column - 1), 1);
    const int before = LineLength();
    s_.workLine = NormaliseLine(line, options_.tabWidth);
    // The measured difference is used and not 1, since removing a tab or a character before one
    // can change the length by another amount.
    ShiftMarkers(LineLength() - before, 0, s_.column);
    RedrawRow();
    return;
  }
  // Fills the gap up to the cursor so that the next line joins there: length 5 and column 9 add 3
  // blanks.
  s_.workLine.append(static_cast<std::size_t>(s_.column - 1 - LineLength()), ' ');
  JoinNextLine();
}

void Editor::Backspace() {
  if (s_.column > 1) {
    CharLeft();
    if (s_.column <= LineLength()) DeleteChar();
    return;
  }
  if (s_.currentLine->prev == nullptr) return;
  StoreWorkLine();
  const std::string previous(s_.currentLine->prev->line.View());
  const std::string joined = ExpandLine(previous + CompressLine(s_.workLine), options_.tabWidth);
  // JoinNextLine tests this again, but by then LineUp has moved the cursor; testing here leaves it
  // in place when the lines do not fit.
  if (!WorkLineFits(joined)) {
    Beep();
    return;
  }
  LineUp();
  s_.column = LineLength() + 1;
  JoinNextLine();
}

bool Editor::JoinNextLine() {
  LineNode* next = s_.currentLine->next;
  if (next == nullptr) return false;
  // Both halves are joined compressed and then expanded as one line, because a tab of the second
  // half can get a new width at its new place.
  const std::string joined =
      ExpandLine(CompressLine(s_.workLine) + std::string(next->line.View()), options_.tabWidth);
  if (!WorkLineFits(joined)) {
    Beep();
    return false;
  }
  // The joined text is stored before the next line goes, so a shortage loses nothing.
  if (!text_.ReplaceLine(s_.currentLine, StoredForm(joined))) {
    Beep();
    return false;
  }
  // Taken before the work line is replaced: it is the distance markers on the next line move, so
  // column 4 behind a line of 10 becomes 14.
  const int firstLength = LineLength();
  text_.RemoveLine(next);
  s_.workLine = joined;
  for (BlockMarker* m : {&s_.blockBegin, &s_.blockEnd}) {
    if (m->lineNumber == s_.lineNumber + 1) {
      m->lineNumber = s_.lineNumber;
      m->column += firstLength;
    } else if (m->lineNumber > s_.lineNumber + 1) {
      --m->lineNumber;
    }
  }
  RedrawWindow();
  return true;
}

void Editor::DeleteWord() {
  if (s_.column > LineLength()) {
    s_.workLine.append(static_cast<std::size_t>(s_.column - 1 - LineLength()), ' ');
    JoinNextLine();
    return;
  }
  int end = s_.column;
  if (IsWordAt(end)) {
    while (end <= LineLength() && IsWordAt(end)) ++end;
  } else {
    ++end;
  }
  while (end <= LineLength() && (IsBlankOrTab(CharAt(end)) || CharAt(end) == kFiller)) ++end;
  std::string line = s_.workLine;
  line.erase(static_cast<std::size_t>(s_.column - 1), static_cast<std::size_t>(end - s_.column));
  const int before = LineLength();
  s_.workLine = NormaliseLine(line, options_.tabWidth);
  ShiftMarkers(LineLength() - before, 0, s_.column);
  RedrawRow();
}

void Editor::DeleteToLineEnd() {
  if (s_.column > LineLength()) return;
  const int before = LineLength();
  s_.workLine.resize(static_cast<std::size_t>(s_.column - 1));
  ShiftMarkers(LineLength() - before, 0, s_.column);
  RedrawRow();
}

void Editor::DeleteLine() {
  if (LineNode* next = s_.currentLine->next; next != nullptr) {
    text_.RemoveLine(s_.currentLine);
    s_.currentLine = next;
    LoadWorkLine();
  } else {
    // The last line is emptied and not removed, so the text keeps at least one line for
    // currentLine.
    s_.workLine.clear();
    StoreWorkLine();
  }
  ShiftMarkers(0, -1, 1);
  s_.column = 1;
  RedrawWindow();
}

bool Editor::SplitLine() {
  const auto at = static_cast<std::size_t>(s_.column - 1);
  const std::string head = at < s_.workLine.size() ? s_.workLine.substr(0, at) : s_.workLine;
  const std::string tail = at < s_.workLine.size() ? s_.workLine.substr(at) : std::string();
  // The tail goes in as a new line before the head is shortened, so a shortage at either step
  // leaves the stored text complete; the new line is taken out again if the second step fails.
  LineNode* node = text_.InsertLineAfter(s_.currentLine, StoredForm(tail));
  if (node == nullptr) {
    Beep();
    return false;
  }
  const std::string headStored = StoredForm(head);
  if (headStored != s_.currentLine->line.View() && !text_.ReplaceLine(s_.currentLine, headStored)) {
    text_.RemoveLine(node);
    Beep();
    return false;
  }
  s_.workLine = ExpandLine(headStored, options_.tabWidth);
  const int shift = s_.column - 1;
  for (BlockMarker* m : {&s_.blockBegin, &s_.blockEnd}) {
    if (m->lineNumber > s_.lineNumber) {
      ++m->lineNumber;
    } else if (m->lineNumber == s_.lineNumber) {
      // The end is exclusive, so one at the cursor stays behind the head, while a begin at the
      // cursor goes with the tail. Split at column 6, a marker in column 9 moves to column 4 of
      // the new line.
      const bool moves = m == &s_.blockBegin ? m->column >= s_.column : m->column > s_.column;
      if (moves) {
        ++m->lineNumber;
        m->column -= shift;
      }
    }
  }
  RedrawWindow();
  return true;
}

void Editor::NewLine() {
  const int enterColumn = s_.column;
  if (options_.insertMode) {
    if (!SplitLine()) return;
    LineDown();
    s_.column = 1;
    if (options_.indentMode) {
      LineNode* above = s_.currentLine->prev;
      while (above != nullptr && above->line.Length() == 0) above = above->prev;
      if (above != nullptr) {
        const std::string model = ExpandLine(above->line.View(), options_.tabWidth);
        // Becomes the first column of the model that is no blank, tab or filler: 5 for four blanks
        // and text. A model of blanks only gives its last column, through the limit below.
        int i = 1;
        while (i <= static_cast<int>(model.size()) &&
               (IsBlankOrTab(model[static_cast<std::size_t>(i - 1)]) ||
                model[static_cast<std::size_t>(i - 1)] == kFiller)) {
          ++i;
        }
        i = std::min(i, static_cast<int>(model.size()));
        // The indent is applied only if Enter was pressed at or behind the indent column, or if at
        // most one character went to the new line.
        if (i <= enterColumn || LineLength() <= 1) {
          if (ReplaceWorkLine(model.substr(0, static_cast<std::size_t>(i - 1)) + s_.workLine)) {
            for (BlockMarker* m : {&s_.blockBegin, &s_.blockEnd}) {
              if (m->lineNumber == s_.lineNumber) m->column += i - 1;
            }
            s_.column = i;
            RedrawRow();
          }
        }
      }
    }
  } else {
    LineDown();
    s_.column = 1;
  }
  if (s_.column >= s_.width || s_.scrollColumn > 0) {
    s_.scrollColumn = 0;
    RedrawWindow();
  }
}

void Editor::RestoreLine() {
  // Goes back to the stored line, so only changes since the last store are undone, for instance
  // since the cursor came to this line.
  LoadWorkLine();
  if (s_.column > LineLength()) s_.column = std::min(LineLength() + 1, kMaxWorkLine);
  // The row still shows the dropped changes.
  RedrawRow();
}

void Editor::ToggleInsert() {
  options_.insertMode = !options_.insertMode;
  DrawStatusLine();
}

void Editor::ToggleIndent() {
  options_.indentMode = !options_.indentMode;
  DrawStatusLine();
}

void Editor::Literal() {
  const std::uint8_t c = ReadCommand();
  if (c == 0) {
    // An extended key: its scan code waits as the pending code and is dropped with it, since
    // a NUL in the text would read as a tab filler.
    if (reader_.HasPending()) ReadCommand();
    return;
  }
  // Bypasses Execute, so a code that is otherwise a command goes into the text.
  InsertChar(c);
}

namespace {

// The letter a second key of a prefix stands for: ^F, F and f are the same.
char PrefixLetter(std::uint8_t code) {
  // Control codes count from 1, so ^F is 6 and gives 'A' + 5, which is F.
  if (code >= 1 && code <= 26) return static_cast<char>('A' + code - 1);
  if (code >= 'a' && code <= 'z') return static_cast<char>(code - 'a' + 'A');
  return static_cast<char>(code);
}

}  // namespace

void Editor::QuickCommand() {
  if (s_.statusLine) DrawText(1, 1, "^Q", records_.colours.status);
  const char letter = PrefixLetter(ReadCommand());
  if (s_.statusLine) DrawText(1, 1, "  ", records_.colours.status);
  switch (letter) {
    case 'A':
      Replace();
      break;
    case 'B':
      GoToMarker(s_.blockBegin);
      break;
    case 'C':
      TextEnd();
      break;
    case 'D':
      LineEnd();
      break;
    case 'E':
      WindowTop();
      break;
    case 'F':
      Find();
      break;
    case 'I':
      ToggleIndent();
      break;
    case 'K':
      GoToMarker(s_.blockEnd);
      break;
    case 'L':
      RestoreLine();
      break;
    case 'R':
      TextStart();
      break;
    case 'S':
      LineStart();
      break;
    case 'X':
      WindowBottom();
      break;
    case 'Y':
      DeleteToLineEnd();
      break;
    default:
      break;
  }
}

void Editor::BlockCommand() {
  if (s_.statusLine) DrawText(1, 1, "^K", records_.colours.status);
  const char letter = PrefixLetter(ReadCommand());
  if (s_.statusLine) DrawText(1, 1, "  ", records_.colours.status);
  switch (letter) {
    case 'B':
      MarkBegin();
      break;
    case 'C':
      CopyBlock();
      break;
    case 'D':
      Accept();
      break;
    case 'H':
      HideBlock();
      break;
    case 'I':
      IndentBlock(true);
      break;
    case 'K':
      MarkEnd();
      break;
    case 'L':
      MarkLine();
      break;
    case 'R':
      ReadBlock();
      break;
    case 'T':
      MarkWord();
      break;
    case 'U':
      IndentBlock(false);
      break;
    case 'V':
      MoveBlock();
      break;
    case 'W':
      WriteBlock();
      break;
    case 'Y':
      DeleteBlock();
      break;
    default:
      break;
  }
}

// --- Backup, leaving, help -----------------------------------------------------------------

void Editor::RestoreText() {
  if (!hasBackup_) return;
  // A copy is restored and backup_ is kept, so the command can be repeated and Escape still has
  // the original.
  TextLines copy = CopyText(backup_);
  // A null copy means a shortage only if the backup holds lines. The copy of a null text gets an
  // empty line instead, as in Enter, and text_ is untouched until both have worked.
  if (copy.IsNull() && (!backup_.IsNull() || copy.InsertLineAfter(nullptr, "") == nullptr)) {
    Beep();
    return;
  }
  text_ = std::move(copy);
  s_.blockBegin = BlockMarker{};
  s_.blockEnd = BlockMarker{};
  s_.currentLine = text_.First();
  s_.firstLine = text_.First();
  s_.lineNumber = 1;
  s_.row = 1;
  s_.column = 1;
  s_.scrollColumn = 0;
  LoadWorkLine();
  RedrawWindow();
  DrawStatusLine();
}

void Editor::Escape() {
  StoreWorkLine();
  // Without a backup there is nothing to ask: the edited text stays, yet the caller is told that
  // the user cancelled.
  if (hasBackup_) {
    if (!devices_.host.ConfirmCancel()) {
      RedrawWindow();
      DrawStatusLine();
      return;
    }
    text_ = std::move(backup_);
    backup_ = TextLines(text_.heap());
    hasBackup_ = false;
    s_.currentLine = nullptr;
    s_.firstLine = text_.First();
  }
  cancelled_ = true;
  leaving_ = true;
}

void Editor::Accept() {
  StoreWorkLine();
  backup_.Free();
  hasBackup_ = false;
  cancelled_ = false;
  leaving_ = true;
}

void Editor::Help() {
  StoreWorkLine();
  devices_.host.ShowHelp();
  RedrawWindow();
  DrawStatusLine();
}

}  // namespace zelm
