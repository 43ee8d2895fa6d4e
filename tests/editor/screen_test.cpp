// The window as a grid of cells: the status line, block highlighting, sideways scrolling, and the
// key reader's translation of keys and pointer actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/key_reader.h"
#include "editor_rig.h"

namespace zelm::test {
namespace {

constexpr std::uint8_t kText = 0x70;
constexpr std::uint8_t kBlock = 0x3F;
constexpr std::uint8_t kStatus = 0x1E;

TEST(EditorStatusLine, FieldsInTheirColumns) {
  EditorRig rig({"abc", "de"});
  rig.args.lineNumber = 2;
  rig.args.row = 2;
  rig.args.column = 3;
  rig.Run("");
  const std::string status = rig.screen.Row(1);
  EXPECT_EQ(status.substr(0, 33), "    Zl. 2    Sp. 3   Frei 999999 ");
  EXPECT_EQ(rig.screen.Cells(33, 1, 10), " Einf\x81gen ");
  EXPECT_EQ(rig.screen.Cells(42, 1, 8),
            " Einr\x81"
            "ck");
  // The blanks of the third step cover the rest of the first text up to the restore field.
  EXPECT_EQ(rig.screen.Cells(50, 1, 11), std::string(11, ' '));
  EXPECT_EQ(rig.screen.Cells(61, 1, 12), "Restaur.:F10");
  for (int column = 1; column <= 72; ++column) EXPECT_EQ(rig.screen.Attribute(column, 1), kStatus);
}

TEST(EditorStatusLine, OverwriteWithoutIndentOrBackup) {
  EditorRig rig({"abc"});
  rig.args.keepBackup = false;
  rig.Run("<Ins>^QI");
  // The blanks from column 42 on cover the field's last cell.
  EXPECT_EQ(rig.screen.Cells(33, 1, 9),
            " \x9A"
            "berschr");
  EXPECT_EQ(rig.screen.Cells(42, 1, 30), std::string(30, ' '));
}

TEST(EditorStatusLine, PrefixShownWhileWaiting) {
  EditorRig rig({"abc"});
  rig.Run("^QS^KH");
  int quick = 0;
  int block = 0;
  for (const std::string& row : rig.screen.statusAtWait) {
    if (row.rfind("^Q", 0) == 0) ++quick;
    if (row.rfind("^K", 0) == 0) ++block;
  }
  EXPECT_EQ(quick, 1);
  EXPECT_EQ(block, 1);
  EXPECT_EQ(rig.screen.Cells(1, 1, 2), "  ");
}

TEST(EditorStatusLine, MemoryWarning) {
  EditorRig rig({"abc"});
  rig.heap.SetBudget(rig.heap.LiveBytes() + 900);
  rig.args.keepBackup = false;
  rig.Run("");
  ASSERT_FALSE(rig.screen.statusAtWait.empty());
  EXPECT_EQ(rig.screen.statusAtWait.back().substr(0, 13), "Speicher voll");
  EXPECT_EQ(rig.screen.Attribute(1, 1), 0x4F);
}

// Row 2 of the window is text row 1.
TEST(EditorWindow, BlockColours) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* script;
    int row;
    std::string pattern;  // per column from 1: 'b' block, 't' text
  };
  const Case cases[] = {
      {"WithinOneLine",
       {"abcdefghijkl"},
       "<Right><Right><Right><Right>^KB<Right><Right><Right>"
       "<Right>^KK",
       2,
       "ttttbbbbtttt"},
      {"FirstLineOfMultiLine", {"abcdef", "ghij"}, "<Right><Right>^KB<Down>^KK", 2, "ttbbbbbbbbbb"},
      {"LastLineOfMultiLine", {"abcdef", "ghij"}, "<Right><Right>^KB<Down>^KK", 3, "bbtttttttttt"},
      {"MiddleLine", {"ab", "cd", "ef"}, "<Right>^KB<Down><Down>^KK", 3, "bbbbbbbbbbbb"},
      {"HiddenBlock", {"abcdef"}, "^KB<Right><Right>^KK^KH", 2, "tttttttttttt"},
      {"ReversedIsNoBlock", {"abcdef"}, "<Right><Right>^KB<Home>^KK", 2, "tttttttttttt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRig rig(c.lines);
    rig.Run(c.script);
    for (std::size_t i = 0; i < c.pattern.size(); ++i) {
      const int column = static_cast<int>(i) + 1;
      EXPECT_EQ(rig.screen.Attribute(column, c.row), c.pattern[i] == 'b' ? kBlock : kText)
          << "column " << column;
    }
  }
}

TEST(EditorWindow, TabsDrawnAsBlanksAndRowsBelowTextBlank) {
  EditorRig rig({"a\tb", "c"});
  rig.Run("");
  EXPECT_EQ(rig.screen.Cells(1, 2, 10), "a       b ");
  EXPECT_EQ(rig.screen.Row(3).substr(0, 2), "c ");
  for (int row = 4; row <= 17; ++row) EXPECT_EQ(rig.screen.Row(row), std::string(72, ' '));
}

// After each command the rows show the text as it now is, from the line in the first row on.
TEST(EditorWindow, ShowsTheTextAfterEachCommand) {
  const char* scripts[] = {
      "xyz^QL",       "ab<Del>",
      "^T",           "<Down><Home><BS>",
      "<Enter>",      "^KB<Down>^KK^KY",
      "^KL<Down>^KV", "^KL^KI",
      "<Ins>xy<Tab>", "x<F10>",
      "<Down>^Z",     "<Down>^N^QY",
      "^Y",           "^QAb<Enter>X<Enter>gn<Enter><Wait>",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    EditorRig rig({"abc", " b\tcd", "  bcde", "f"});
    rig.args.column = 2;
    rig.Run(script);
    const std::vector<std::string> lines = rig.Lines();
    const int top = rig.args.lineNumber - rig.args.row + 1;
    for (int row = 1; row <= 6; ++row) {
      const int n = top + row - 1;
      std::string shown;
      if (n <= static_cast<int>(lines.size())) {
        for (char c : lines[static_cast<std::size_t>(n - 1)]) {
          shown.push_back(c == '\t' ? ' ' : c);
          while (c == '\t' && shown.size() % 8 != 0) shown.push_back(' ');
        }
      }
      shown.resize(72, ' ');
      EXPECT_EQ(rig.screen.Row(row + 1), shown) << "text row " << row;
    }
  }
}

TEST(EditorWindow, ScrollsSidewaysToKeepCursorVisible) {
  std::string line;
  for (int i = 0; i < 100; ++i) line.push_back(static_cast<char>('0' + i % 10));
  EditorRig rig({line});
  rig.Run("<End>");
  EXPECT_EQ(rig.args.column, 101);
  // 29 columns are hidden: the window starts with the 30th character.
  EXPECT_EQ(rig.screen.Cells(1, 2, 3), "901");
  EXPECT_EQ(rig.screen.Cells(71, 2, 2), "9 ");
  rig.Run("<End><Home>");
  EXPECT_EQ(rig.screen.Cells(1, 2, 3), "012");
}

TEST(EditorWindow, WithoutStatusLineTextStartsInRowOne) {
  EditorRig rig({"abc", "def"});
  rig.args.statusLine = false;
  rig.args.height = 3;  // two cursor rows and the row below
  rig.Run("<Down><Down>");
  EXPECT_EQ(rig.args.row, 2);
  EXPECT_EQ(rig.screen.Cells(1, 1, 3), "abc");
  EXPECT_EQ(rig.screen.Cells(1, 2, 3), "def");
  EXPECT_EQ(rig.screen.cursorRow, 2);
}

TEST(EditorWindow, CursorCellFollowsColumnAndRow) {
  EditorRig rig({"abc", "def"});
  rig.Run("<Down><Right><Right>");
  // Waiting for the accepting key: window column 3 of text row 2 (window row 3).
  EXPECT_EQ(rig.screen.cursorColumn, 3);
  EXPECT_EQ(rig.screen.cursorRow, 3);
  EXPECT_FALSE(rig.screen.cursorOn);
}

// --- The key reader -------------------------------------------------------------------------

struct ReaderRig {
  GridScreen screen{72, 17};
  ScriptedInput input;
  bool steering = true;
  KeyReader reader{screen, input, steering};

  std::vector<int> Read(int count) {
    std::vector<int> codes;
    for (int i = 0; i < count; ++i) codes.push_back(reader.ReadKeyCommand(1, 2));
    return codes;
  }
};

TEST(KeyReader, TranslatesExtendedKeys) {
  struct Case {
    const char* key;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"<F1>", {31}},
      {"<F10>", {2}},
      {"<Home>", {17, 19}},
      {"<Up>", {5}},
      {"<PgUp>", {18}},
      {"<Left>", {19}},
      {"<Right>", {4}},
      {"<End>", {17, 4}},
      {"<Down>", {24}},
      {"<PgDn>", {3}},
      {"<Ins>", {22}},
      {"<Del>", {7}},
      {"<AltF4>", {30}},
      {"<CtrlLeft>", {1}},
      {"<CtrlRight>", {6}},
      {"<CtrlEnd>", {17, 24}},
      {"<CtrlPgDn>", {17, 3}},
      {"<CtrlHome>", {17, 5}},
      {"<CtrlPgUp>", {17, 18}},
      {"<F11>", {11, 2}},
      {"<F12>", {11, 11}},
      {"<F2>", {0}},
      {"a", {'a'}},
      {"<Esc>", {27}},
      {"\x84", {0x84}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ReaderRig rig;
    rig.input.AddKeys(Keys(c.key));
    EXPECT_EQ(rig.Read(static_cast<int>(c.codes.size())), c.codes);
    EXPECT_TRUE(rig.input.Consumed());
    EXPECT_FALSE(rig.reader.HasPending());
  }
}

TEST(KeyReader, LiteralKeys) {
  ReaderRig rig;
  rig.input.AddKeys(Keys("^P<Home>^P^Sx"));
  // ^P, then Home untranslated: 0 and its scan code; ^P, then ^S as it is.
  EXPECT_EQ(rig.Read(6), (std::vector<int>{16, 0, 0x47, 16, 19, 'x'}));
}

TEST(KeyReader, PointerSteersAndButtonAccepts) {
  ReaderRig rig;
  rig.input.AddMotion(5, 1);
  rig.input.AddMotion(-5, 2);
  rig.input.AddMotion(1, -3);
  rig.input.AddMotion(0, 4);
  rig.input.AddMotion(3, 3);
  rig.input.AddClick(2, 5);
  rig.input.AddKeys({'k'});
  EXPECT_EQ(rig.Read(7), (std::vector<int>{4, 19, 5, 24, 24, 30, 'k'}));
  // The button was held for five polls, each waited for with Idle.
  EXPECT_GE(rig.input.idles, 5);
}

TEST(KeyReader, MotionDroppedWithoutSteering) {
  ReaderRig rig;
  rig.steering = false;
  rig.input.AddMotion(5, 0);
  rig.input.AddKeys({'k'});
  EXPECT_EQ(rig.Read(1), std::vector<int>{'k'});
  EXPECT_TRUE(rig.input.Consumed());
}

TEST(KeyReader, CursorBlinksByTheClock) {
  ReaderRig rig;
  rig.input.AddPause(2 * kCursorBlinkTicks + kCursorBlinkTicks / 2);
  rig.input.AddKeys({'k'});
  EXPECT_EQ(rig.Read(1), std::vector<int>{'k'});
  // On at the start, off after one period, on after two, and off again when the key came.
  EXPECT_EQ(rig.screen.cursorChanges, 4);
  EXPECT_FALSE(rig.screen.cursorOn);
  EXPECT_EQ(rig.screen.cursorColumn, 1);
  EXPECT_EQ(rig.screen.cursorRow, 2);
}

TEST(KeyReader, CursorLeftOffWhenBlinkedOff) {
  ReaderRig rig;
  rig.input.AddPause(kCursorBlinkTicks + 1);
  rig.input.AddKeys({'k'});
  rig.Read(1);
  EXPECT_EQ(rig.screen.cursorChanges, 2);
  EXPECT_FALSE(rig.screen.cursorOn);
}

}  // namespace
}  // namespace zelm::test
