// The dispatch table of the editor screen, checked cell by cell against the rows it must hold.
#include "app/dispatch_table.h"

#include <gtest/gtest.h>

#include <map>

namespace zelm {
namespace {

using C = Command;
// Marks a cell without a command. C::kNothing is another enumerator, which row 20 expects for two
// of its cells, so the two must not be swapped.
constexpr C N = C::kNoOperation;

// Builds the expected table as a map from area to twelve cells, then looks up each cell. The map
// holds areas 0 to 34, so 35 x 12 = 420 lookups are compared; an area without a row here would go
// unchecked.
TEST(DispatchTable, EveryCellOfEveryArea) {
  // Columns: click kinds 0..11.
  std::map<int, std::array<C, 12>> rows;
  const std::array<C, 12> insert = {C::kInsertSymbol,
                                    C::kInsertSymbol,
                                    C::kInsertSymbol,
                                    C::kEditDefaultText,
                                    C::kEditDefaultText,
                                    C::kEditDefaultText,
                                    N,
                                    N,
                                    N,
                                    N,
                                    N,
                                    N};
  for (int area = 1; area <= 9; ++area) rows[area] = insert;
  // Expands to the commonest row shape: kinds 0 to 5 give `c`, kind 9 gives `doubleLeft`, the rest
  // nothing. Area 16, for instance, expects kPrint for kinds 0 to 5 and kPrinterSettings for kind
  // 9.
  const auto pressClick = [](C c, C doubleLeft) {
    return std::array<C, 12>{c, c, c, c, c, c, N, N, N, doubleLeft, N, N};
  };
  // Indexing creates the row with zero-valued cells; fill() then sets N explicitly, so the
  // expectation doesn't depend on which enumerator is zero.
  rows[10].fill(N);
  rows[11] = pressClick(C::kStackDialog, C::kStackDialog);
  rows[12] = {C::kClipboard, C::kClipboard, C::kClipboard, N, N, N, N, N, N, N, N, N};
  rows[13] = pressClick(C::kSystemSettings, C::kSystemSettings);
  rows[14] = pressClick(C::kLoad, N);
  // Kinds 1 and 4 differ from their neighbours here, so pressClick cannot express this row.
  rows[15] = {C::kSave, C::kGenerateSource, C::kSave, C::kSave, C::kGenerateSource, C::kSave, N, N,
              N,        C::kGenerateSource, N,        N};
  rows[16] = pressClick(C::kPrint, C::kPrinterSettings);
  rows[17].fill(C::kHelp);
  rows[18] = {N, N, N, C::kProgramEnd, C::kProgramEnd, C::kProgramEnd, N, N, N, N, N, N};
  rows[19] = {C::kObjectOperation,
              C::kObjectOperation,
              C::kListOperation,
              C::kWorkspaceClick,
              C::kWorkspaceClick,
              C::kWorkspaceClick,
              N,
              N,
              N,
              C::kOpenProcedure,
              C::kCallStackBack,
              N};
  rows[20] = {C::kDeleteProgram,
              C::kDeleteProgram,
              C::kDeleteProgram,
              C::kEditProgramName,
              C::kNothing,
              C::kNothing,
              N,
              N,
              N,
              N,
              N,
              N};
  // The same area numbers come back from LookupKey as scrollArea: code 1072 gives area 21 with a
  // step, code 1079 area 32 with a jump.
  for (int area = 21; area <= 28; ++area) rows[area] = pressClick(C::kScrollStep, N);
  for (int area = 29; area <= 32; ++area) rows[area] = pressClick(C::kScrollJump, N);
  rows[0].fill(N);
  rows[33].fill(N);
  rows[34].fill(N);

  // EXPECT_EQ doesn't stop the test, so one run reports each wrong cell with its area and kind.
  for (const auto& [area, row] : rows) {
    for (int kind = 0; kind < 12; ++kind) {
      EXPECT_EQ(LookupCommand(area, kind), row[kind]) << "area " << area << " kind " << kind;
    }
  }
}

TEST(DispatchTable, HintNamesTheColumn) {
  const std::pair<int, const char*> cases[] = {
      {0, "Dauerdruck L oder R"}, {2, "Dauerdruck L oder R"},  {3, "Mausklick L oder R"},
      {5, "Mausklick L oder R"},  {6, "Doppeldruck L oder R"}, {7, "Doppeldruck L oder R"},
      {8, "Doppeldruck Mitte"},   {9, "Doppelklick Links"},    {10, "Doppelklick Rechts"},
      {11, "Doppelklick Mitte"},
  };
  // EXPECT_STREQ compares the characters; EXPECT_EQ on two `const char*` would compare addresses.
  for (const auto& [kind, name] : cases) EXPECT_STREQ(ClickKindName(kind), name) << kind;
}

TEST(DispatchTable, PaletteKindsAndKeys) {
  const int kinds[] = {2, 5, 6, 7, 8, 9, 3, 10, 4};
  // Areas count from 1 and the array from 0, so area 7 expects kinds[6], which is 3. The kinds
  // don't rise with the area.
  for (int area = 1; area <= 9; ++area) EXPECT_EQ(PaletteObjectKind(area), kinds[area - 1]);

  struct Case {
    int code;
    KeyCommand command;
    int area;
  };
  // Two codes may share one action, as 1079 and 1117 do. Area 0 goes with the commands that name
  // no scroll area, kScrollHome among them.
  const Case cases[] = {
      {27, KeyCommand::kResetPointer, 0},    {1018, KeyCommand::kEndAtOnce, 0},
      {1045, KeyCommand::kProgramEnd, 0},    {1059, KeyCommand::kHelp, 0},
      {1062, KeyCommand::kTogglePreview, 0}, {1067, KeyCommand::kPageView, 0},
      {1071, KeyCommand::kScrollHome, 0},    {1072, KeyCommand::kScroll, 21},
      {1075, KeyCommand::kScroll, 25},       {1077, KeyCommand::kScroll, 27},
      {1080, KeyCommand::kScroll, 23},       {1, KeyCommand::kNone, 0},
      {'a', KeyCommand::kNone, 0},           {1060, KeyCommand::kNone, 0},
      {1119, KeyCommand::kScrollHome, 0},    {1079, KeyCommand::kScrollJump, 32},
      {1117, KeyCommand::kScrollJump, 32},
  };
  for (const Case& c : cases) {
    const KeyAction a = LookupKey(c.code);
    EXPECT_EQ(a.command, c.command) << c.code;
    EXPECT_EQ(a.scrollArea, c.area) << c.code;
  }
}

}  // namespace
}  // namespace zelm
