#pragma once
// The full-screen text editor on a TextLines text: the editor state, the main loop and every
// command of the single keys and the ^Q and ^K families, blocks, find and replace, the window
// with its status line and the one-line prompts. One Editor edits one text for one EditText
// call; the lasting options, colours and search texts live in EditorRecords.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/block_text.h"
#include "editor/editor_devices.h"
#include "editor/editor_records.h"
#include "editor/key_reader.h"
#include "model/edit_text.h"
#include "model/text_lines.h"

namespace zelm {

// Memory that must stay free: below it the status line warns and reading and copying stop.
inline constexpr std::size_t kEditorMemoryReserve = 1000;

struct BlockMarker {
  LineNode* line = nullptr;  // set only while a block command runs
  int column = 1;            // expanded
  int lineNumber = 1;
  bool set = false;
};

struct EditorState {
  std::string workLine;  // the cursor's line, expanded
  LineNode* currentLine = nullptr;
  std::uint8_t command = 0;
  int scrollColumn = 0;  // columns hidden left of the window
  int rowOffset = 0;     // 1 when the status line takes the first window row
  BlockMarker blockBegin;
  BlockMarker blockEnd;  // exclusive
  bool statusLine = true;
  LineNode* firstLine = nullptr;
  int column = 1;  // 1..255, expanded
  int row = 1;     // 1..rows
  int lineNumber = 1;
  int width = 72;
  int rows = 15;  // rows the cursor may use; one further text row shows the next line
  int heightArgument = 17;
  bool keepBackup = false;  // a copy of the text exists (in) / the user cancelled (out)
};

class Editor {
 public:
  Editor(EditorRecords& records, const EditorDevices& devices, TextLines& text);
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // Takes the caller's arguments, makes the backup copy when asked and draws the window; false
  // when an empty text cannot get its first line (nothing to edit then).
  bool Enter(const EditTextArgs& args);
  // Reads and executes commands until the editor is left.
  void Run();
  // Stores the work line, applies the backup rule and writes the cursor values back.
  void Leave(EditTextArgs& args);

  // One command code, as the main loop executes it (the prefixes read their second key).
  void Execute(std::uint8_t command);
  bool Leaving() const { return leaving_; }

  const EditorState& State() const { return s_; }
  bool BlockValid() const;

 private:
  // --- work line and window (editor.cpp)
  void StoreWorkLine();
  void LoadWorkLine();
  int LineLength() const { return static_cast<int>(s_.workLine.size()); }
  char CharAt(int column) const;
  bool IsWordAt(int column) const;
  void SkipFillersForward();
  LineNode* TopLine() const;
  LineNode* NodeAt(int lineNumber) const;
  int CountLines() const;
  int LastRowLine() const;  // line number shown in the last cursor row
  void Beep();
  void KeepCursorVisible();
  bool ReplaceWorkLine(const std::string& expanded);
  void ShiftMarkers(int deltaColumns, int deltaLines, int changeColumn);
  void GoToLine(int lineNumber, int row);

  // --- movement and editing (editor.cpp)
  void CharRight();
  void CharLeft();
  void LineDown();
  void LineUp();
  void PageUp();
  void PageDown();
  void ScrollDown();
  void ScrollUp();
  void WordRight();
  void WordLeft();
  void LineStart();
  void LineEnd();
  void TextStart();
  void TextEnd();
  void WindowTop();
  void WindowBottom();
  void InsertChar(std::uint8_t c);
  void DeleteChar();
  void Backspace();
  void DeleteWord();
  void DeleteToLineEnd();
  void DeleteLine();
  bool JoinNextLine();
  bool SplitLine();
  void NewLine();
  void RestoreLine();
  void ToggleInsert();
  void ToggleIndent();
  void Literal();
  void QuickCommand();
  void BlockCommand();
  void RestoreText();
  void Escape();
  void Accept();
  void Help();

  // --- blocks (editor_blocks.cpp)
  struct Region {
    int firstLine = 1;  // line number of lines[0]
    std::vector<std::string> lines;
  };
  Region TakeRegion(int firstLine, int lastLine) const;
  bool PutRegion(const Region& before, const Region& after);
  TextPosition PositionIn(const Region& region, int lineNumber, int column) const;
  int ColumnIn(const Region& region, TextPosition p) const;
  bool LocateBlock();
  bool CursorInBlock() const;
  bool CursorOnBlockEnd() const;
  void MarkBegin();
  void MarkEnd();
  void HideBlock();
  void MarkWord();
  void MarkLine();
  void CopyBlock();
  void MoveBlock();
  void DeleteBlock();
  void IndentBlock(bool indent);
  void ReadBlock();
  void WriteBlock();
  void GoToMarker(const BlockMarker& marker);
  void AfterTextChange(int lineNumber, int column);

  // --- find and replace (editor_search.cpp)
  struct Match {
    LineNode* node = nullptr;
    int lineNumber = 0;
    int row = 0;
    int position = 0;  // compressed offset
  };
  bool Search();
  void Find();
  void FindFrom4(bool found);
  void Replace();
  void ReplaceFrom2();
  void RepeatFind();
  void NotFound();
  int FindInLine(const std::string& line, int from, bool first) const;
  bool MatchAt(const std::string& line, int position) const;

  // --- screen (editor_screen.cpp)
  void DrawStatusLine();
  void DrawStatusNumbers();
  void DrawLine(const std::string& line, int firstColumn, int textRow, int lineNumber);
  void DrawSegment(const std::string& line, int from, int toWindowColumn, std::uint8_t attribute,
                   int windowRow);
  void DrawWindow(LineNode* first, int firstRow);
  void RedrawWindow();
  void RedrawRow();
  void AfterPrompt();
  std::string PromptInput(const std::string& prompt, std::string value, int column, int row);
  void DrawText(int column, int row, std::string_view text, std::uint8_t attribute);
  int CursorWindowColumn() const { return s_.column - s_.scrollColumn; }
  int CursorWindowRow() const { return s_.row + s_.rowOffset; }
  std::uint8_t ReadCommand();

  EditorRecords& records_;
  EditorOptions& options_;
  EditorDevices devices_;
  TextLines& text_;
  KeyReader reader_;
  EditorState s_;
  TextLines backup_;
  bool hasBackup_ = false;
  bool leaving_ = false;
  bool cancelled_ = false;
  // The compressed offset of the last match, for replacing it.
  Match match_;
  bool lastSearchFound_ = false;
};

}  // namespace zelm
