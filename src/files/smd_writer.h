#pragma once
// The structogram file writer (unit STR_DSK): a program as a text file of keyword and value
// lines, one per line, in code page 437 with CR LF line ends. The header carries the program
// name and the global attributes (the print and display settings stored with every program);
// then one block per structogram, each box with its attribute block and its columns. Only what
// the user made is written: names, texts, sizes, flags and the tree; the layout is recomputed
// after reading.
#include "model/error_code.h"
#include "model/structogram_stack.h"
#include "model/struk_object.h"
#include "files/smd_output.h"
#include "settings/records/printer_settings.h"
#include "settings/records/system_settings.h"

namespace zelm {

// The open file and the settings whose values the global attributes store.
struct SmdWriter {
  SmdOutput& out;
  const SystemSettings& system;
  const PrinterSettings& printer;
};

// "PROGRAM " + programName, the global attributes and every structogram from stackHead down;
// stops at the first error. The file is flushed; the result is the first error.
ErrorCode WriteProgram(SmdWriter& writer, const StructogramStack& stack);
// As WriteProgram; with onlyMarked set, a structogram is written only if it is marked.
ErrorCode WriteMarked(SmdWriter& writer, const StructogramStack& stack, bool onlyMarked);
// Two empty lines and the one structogram (a file that can be added to a loaded program).
ErrorCode WriteActive(SmdWriter& writer, const StrukObject* root);

// "PROCEDURE " + name, the ROOT's attributes, "BEGIN", its column, "END" and an empty line.
ErrorCode WriteStructogram(SmdWriter& writer, const StrukObject* root);
// One box with its columns; 1267 for null.
ErrorCode WriteObject(SmdWriter& writer, const StrukObject* object);
// The attribute block of one box: its text, size and flags and the fields of its kind.
ErrorCode WriteAttributes(SmdWriter& writer, const StrukObject* object);

// The global attribute block alone ("ATTRIBUTE" ... "ATTR_END").
void WriteGlobalAttributes(SmdWriter& writer);

}  // namespace zelm
