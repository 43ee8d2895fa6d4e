#pragma once
// A fresh program for each test: heap, default texts, stack and settings, with reader hooks that
// record what they were asked to show, plus helpers to load and save through the reader and
// writer as the load and save commands do.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "files/smd_reader.h"
#include "files/smd_writer.h"
#include "model/default_texts.h"
#include "model/heap.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "settings/records/printer_settings.h"
#include "settings/records/system_settings.h"

namespace zelm::test {

struct Program {
  Program();

  CountingHeap heap;
  DefaultTexts defaults;
  StrukContext ctx{heap, defaults};
  StructogramStack stack;
  SystemSettings system;
  PrinterSettings printer;

  // What the reader's hooks saw.
  std::vector<ErrorCode> reported;
  std::vector<std::string> boxes;  // text, then " / " and the buttons
  std::vector<std::string> fontLoads;
  int layouts = 0;
  // Fonts whose loading fails (with 2002, the font loader's "cannot open").
  std::vector<std::string> missingFonts;

  SmdReadHooks Hooks();
  // ReadProgram on the bytes with this program's hooks.
  ErrorCode Read(std::string bytes, bool newProgram);
  // As loading a new program: the old structograms go, the file's replace them.
  ErrorCode LoadNew(std::string bytes);
  // WriteProgram into memory.
  std::string Write();
  // The line counter where the last read stopped.
  int lastLine = 0;
};

// Lines joined with CR LF, each line ended.
std::string Doc(std::initializer_list<std::string_view> lines);
// A file below tests/files/fixtures, or one of the example programs.
std::string Fixture(const std::string& name);
std::string Example(const std::string& name);
inline const std::vector<std::string> kExamples = {"SORTIER.SMD", "GGT.SMD", "MENUE.SMD"};

// Everything the file stores about a tree: kinds, the columns, texts, sizes, flags, names and
// parameters (not the layout values), one line per box, indented by depth.
std::string DescribeStored(const StrukObject* box);
// The same for the whole stack, with the program name, and the settings the file stores.
std::string DescribeStored(const StructogramStack& stack);
std::string DescribeStored(const SystemSettings& system, const PrinterSettings& printer);

// Replaces the columns of the program's first ROOT by the ones of a shape as DescribeShape gives
// it ("ROOT[ANWEISUNG UNDEFINED|...]"), each box made with CreateObject and linked as it stands,
// so that UNDEFINEDs stay between boxes; every box gets the text "b1", "b2", ... in the order of
// the shape. False (with a failure added) when the shape cannot be read.
bool BuildFirstRoot(Program& p, std::string_view shape);

// A new box of `kind` linked below `cursor` as it stands (an UNDEFINED there stays); a given
// `placeHolder` (the one a fresh column is made with) goes once the box is in, and is cleared.
// Null, with a failure added, when the box cannot be made or linked.
StrukObject* LinkNewBelow(Program& p, ObjectKind kind, StrukObject* cursor,
                          StrukObject*& placeHolder);

// Builds a text from lines.
void SetLines(TextLines& text, std::initializer_list<std::string_view> lines);
void SetLines(TextLines& text, const std::vector<std::string>& lines);

}  // namespace zelm::test
