#pragma once
// The structogram file reader (unit STR_DSK): rebuilds the StructogramStack from a file made by
// the writer (or by earlier versions without the global attribute block). Boxes are created
// through the model's operations (NewProcedure, CreateObject, LinkBelow, InsertColumnAfter), so
// the tree keeps its invariants whatever the file holds: a damaged file leaves every structogram
// read before the damage, and the damaged one with what was read of it, and the error names the
// line. The boxes are linked as they stand in the file: an UNDEFINED between two boxes stays
// where it is; only the place holder a fresh column is made with gives way to the column's
// first box. The reader never follows more than kMaxNesting nested columns and never gives a
// CASE or PARALLEL more than kMaxColumns columns.
//
// Fonts, error boxes and the layout live above this unit; the reader reaches them through the
// hooks, so it runs headless in tests.
#include <functional>
#include <string>
#include <string_view>

#include "files/smd_input.h"
#include "model/error_code.h"
#include "model/structogram_stack.h"
#include "model/struk_object.h"
#include "model/struk_u.h"
#include "settings/records/printer_settings.h"
#include "settings/records/system_settings.h"

namespace zelm {

// Columns nested deeper than this (a WHILE in a WHILE in ...) are refused with 1282.
inline constexpr int kMaxNesting = 1000;

struct SmdReadHooks {
  // "CHAR_FILE": loads the vector font fontsDir + name; 0 or the font loader's error.
  std::function<ErrorCode(const std::string& fontName)> loadFont;
  // Shows an error with its text from the message file.
  std::function<void(ErrorCode code)> reportError;
  // A message box: kind, "|"-separated text, default button, "|"-separated buttons.
  std::function<int(int kind, std::string_view text, int defaultButton, std::string_view buttons)>
      messageBox;
};

// The open file and everything reading it changes.
struct SmdReader {
  SmdInput& in;
  StrukContext& ctx;
  StructogramStack& stack;
  SystemSettings& system;
  PrinterSettings& printer;
  SmdReadHooks hooks;
  int depth = 0;  // columns being read inside each other
  // The place holder of the column being read until the file's first box takes its place.
  StrukObject* placeHolder = nullptr;
};

// Reads a whole file into the stack, appending its structograms; each becomes active when read
// and is laid out through stack.hooks. With newProgram set, the program name and the global
// attributes are taken from the file; otherwise both are skipped. Errors are shown through the
// hooks (with the line where reading stopped) and returned (1272..1274 are shown as 1285). The
// input is closed afterwards.
ErrorCode ReadProgram(SmdReader& reader, bool newProgram);
// The global attribute block after its "ATTRIBUTE" line, applied to the settings.
ErrorCode ReadGlobalAttributes(SmdReader& reader);
// Reads boxes into the fresh column of the cursor (each below the previous one, the first in
// place of the column's place holder) until the column ends ("END" or "ELSE").
ErrorCode ReadColumn(SmdReader& reader, StrukObject* cursor);
// Reads one box below the cursor (in place of the column's place holder while that is still
// there); the cursor moves to it. `end` is set at the end of a column.
ErrorCode ReadObject(SmdReader& reader, StrukObject*& cursor, bool& end);
// Reads an attribute block into the box's record. Lines for fields the kind does not have are
// read and ignored; with a null object the whole block is read and ignored.
ErrorCode ReadAttributes(SmdReader& reader, StrukObject* object);

// The text of the reader's error box for the line where reading stopped.
std::string ReadErrorBoxText(int lineNumber, std::string_view line);

}  // namespace zelm
