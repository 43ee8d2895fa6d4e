// Typing, deleting, line splitting and joining, tabs and cursor movement, each driven through
// scripted keys on a small text and checked on the resulting lines and cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_rig.h"

namespace zelm::test {
namespace {

// The script runs on the text in before, with the cursor at line and column counted from 1.
// Columns are those on the screen, where a tab takes up several. A case without a beeps value
// demands silence, so an unexpected refusal fails it even if the text is right.
struct CommandCase {
  const char* name;
  std::vector<std::string> before;
  int line;
  int column;
  const char* script;
  std::vector<std::string> after;
  int endLine;
  int endColumn;
  int beeps = 0;
  friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }
};

class CommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandTest, EditsTextAndCursor) {
  const CommandCase& c = GetParam();
  EditorRig rig(c.before);
  rig.args.lineNumber = c.line;
  // With row and line equal, the first line of the text is on the first row of the window.
  rig.args.row = c.line;
  rig.args.column = c.column;
  rig.Run(c.script);
  EXPECT_EQ(rig.Lines(), c.after);
  EXPECT_EQ(rig.args.lineNumber, c.endLine);
  EXPECT_EQ(rig.args.column, c.endColumn);
  EXPECT_EQ(rig.host.beeps, c.beeps);
  // The flag has two uses: on entry it asks for a backup copy, on return it tells whether the user
  // cancelled. These scripts end with the changes accepted, so it must be false.
  EXPECT_FALSE(rig.args.keepBackup);
}

// One character below the limit of a stored line, and exactly at it.
const std::string k253(253, 'a');
const std::string k254(254, 'a');

// Tab stops lie in columns 9, 17 and so on. In "a\tb" the tab is in column 2, its fillers take 3
// to 8 and "b" stands in 9, which is why two steps right from column 1 end there. From column 250
// the next stop would be 257, beyond the last column 255, so the tab is refused. The line being
// edited may hold 255 characters while storing keeps 254: joining 200 and 55 is accepted and loses
// the last one, joining 200 and 56 is refused with a beep and changes nothing.
const CommandCase kCommandCases[] = {
    // Typing.
    {"InsertMode", {"abc"}, 1, 2, "XY", {"aXYbc"}, 1, 4},
    {"OverwriteMode", {"abc"}, 1, 2, "<Ins>X", {"aXc"}, 1, 3},
    {"OverwriteExtendsAtEnd", {"ab"}, 1, 3, "<Ins>XY", {"abXY"}, 1, 5},
    {"OverwriteReplacesTab", {"a\tb"}, 1, 2, "^VX", {"aXb"}, 1, 3},
    {"TypingBeyondEndPads", {"ab"}, 1, 5, "x", {"ab  x"}, 1, 6},
    {"TrailingBlanksAreNotStored", {"ab"}, 1, 3, "   ", {"ab"}, 1, 6},
    {"LiteralControlCharacter",
     {"ab"},
     1,
     2,
     "^P^A",
     {"a\x01"
      "b"},
     1,
     3},
    {"LiteralExtendedKeyInsertsNothing", {"ab"}, 1, 2, "^P<Del>", {"ab"}, 1, 2},
    {"UmlautsAreTyped",
     {""},
     1,
     1,
     "Gr\x94\xe1"
     "e",
     {"Gr\x94\xe1"
      "e"},
     1,
     6},
    // Tabs and the expanded columns.
    {"TabGoesToNextStop", {"ab"}, 1, 2, "<Tab>", {"a\tb"}, 1, 9},
    {"RightSkipsFillers", {"a\tb"}, 1, 1, "<Right><Right>", {"a\tb"}, 1, 9},
    {"LeftLandsOnTab", {"a\tb"}, 1, 1, "<Right><Right><Left>", {"a\tb"}, 1, 2},
    {"BackspaceAfterTabDeletesIt", {"a\tb"}, 1, 9, "<BS>", {"ab"}, 1, 2},
    {"DelOnTabDeletesItsFillers", {"a\tb"}, 1, 2, "<Del>", {"ab"}, 1, 2},
    {"TypingBeforeTabKeepsStop", {"a\tb"}, 1, 1, "xy<Right><Right>", {"xya\tb"}, 1, 9},
    // Splitting and Enter.
    {"SplitKeepsCursor", {"abcd"}, 1, 3, "^N", {"ab", "cd"}, 1, 3},
    {"EnterIndentsLikeLineAbove", {"  abcd"}, 1, 5, "<Enter>", {"  ab", "  cd"}, 2, 3},
    {"EnterAtEndOfIndentedLine", {"  ab"}, 1, 5, "<Enter>x", {"  ab", "  x"}, 2, 4},
    {"EnterInColumnOneUnderFlushLine",
     {"x", "    foo"},
     2,
     1,
     "<Enter>",
     {"x", "", "    foo"},
     3,
     1},
    {"EnterInColumnOneUnderIndentedLine",
     {"  x", "    foo"},
     2,
     1,
     "<Enter>",
     {"  x", "", "    foo"},
     3,
     1},
    {"EnterSkipsEmptyLinesForIndent",
     {"    x", "", "y"},
     3,
     1,
     "<Enter>z",
     {"    x", "", "", "    zy"},
     4,
     6},
    {"EnterWithoutIndentMode", {"  ab"}, 1, 5, "^QI<Enter>x", {"  ab", "x"}, 2, 2},
    {"EnterInOverwriteModeOnlyMoves", {"ab", "cd"}, 1, 2, "<Ins><Enter>", {"ab", "cd"}, 2, 1},
    {"EnterInOverwriteModeOnLastLine", {"ab"}, 1, 2, "<Ins><Enter>", {"ab"}, 1, 1},
    // Deleting and joining.
    {"DelBeyondEndJoinsWithBlanks", {"ab", "cd"}, 1, 4, "<Del>", {"ab cd"}, 1, 4},
    {"DelOnLastLineBeyondEnd", {"ab"}, 1, 5, "<Del>", {"ab"}, 1, 5},
    {"BackspaceInColumnOneJoins", {"ab", "cd"}, 2, 1, "<BS>", {"abcd"}, 1, 3},
    {"BackspaceInColumnOneOfFirstLine", {"ab"}, 1, 1, "<BS>", {"ab"}, 1, 1},
    {"BackspaceBeyondEndOnlyMoves", {"ab"}, 1, 6, "<BS>", {"ab"}, 1, 5},
    {"DeleteWordWithBlanks", {"foo  bar"}, 1, 1, "^T", {"bar"}, 1, 1},
    {"DeleteWordRestOfWord", {"foobar x"}, 1, 4, "^T", {"foox"}, 1, 4},
    {"DeleteWordOnOtherCharacter", {"+ \tx"}, 1, 1, "^T", {"x"}, 1, 1},
    {"DeleteWordBeyondEndJoins", {"ab", "cd"}, 1, 3, "^T", {"abcd"}, 1, 3},
    {"DeleteLine", {"a", "b", "c"}, 2, 2, "^Y", {"a", "c"}, 2, 1},
    {"DeleteOnlyLineLeavesEmptyLine", {"abc"}, 1, 2, "^Y", {""}, 1, 1},
    {"DeleteLastLineEmptiesIt", {"a", "b"}, 2, 2, "^Y", {"a", ""}, 2, 1},
    {"DeleteToLineEnd", {"abcdef"}, 1, 3, "^QY", {"ab"}, 1, 3},
    {"DeleteToLineEndBeyondEnd", {"ab"}, 1, 5, "^QY", {"ab"}, 1, 5},
    {"RestoreLine", {"abc"}, 1, 4, "xyz^QL", {"abc"}, 1, 4},
    // The 254-character limit of a stored line.
    {"TypingUpToTheLimit", {k253}, 1, 254, "b", {k253 + "b"}, 1, 255},
    {"TypingAtColumn255Refused", {k253}, 1, 254, "bc", {k253 + "b"}, 1, 255, 1},
    // The 255th character is taken; the stored line keeps its first 254.
    {"TypingThe255thCharacterIsKept254", {k254}, 1, 1, "b", {"b" + k254.substr(1)}, 1, 2},
    {"InsertInto255CharactersRefused", {k254}, 1, 1, "bc", {"b" + k254.substr(1)}, 1, 2, 1},
    {"JoinReaching255IsKept254",
     {std::string(200, 'a'), std::string(55, 'b')},
     1,
     201,
     "^G",
     {std::string(200, 'a') + std::string(54, 'b')},
     1,
     201},
    {"JoinBeyond255Refused",
     {std::string(200, 'a'), std::string(56, 'b')},
     1,
     201,
     "^G",
     {std::string(200, 'a'), std::string(56, 'b')},
     1,
     201,
     1},
    {"OverwriteInFullLineAccepted", {k254}, 1, 1, "<Ins>b", {"b" + k254.substr(1)}, 1, 2},
    {"JoinTooLongRefused",
     {std::string(200, 'a'), std::string(60, 'b')},
     1,
     201,
     "<Del>",
     {std::string(200, 'a'), std::string(60, 'b')},
     1,
     201,
     1},
    {"BackspaceJoinTooLongRefused",
     {std::string(200, 'a'), std::string(60, 'b')},
     2,
     1,
     "<BS>",
     {std::string(200, 'a'), std::string(60, 'b')},
     2,
     1,
     1},
    {"TabPastColumn255Refused",
     {std::string(250, 'a')},
     1,
     250,
     "<Tab>",
     {std::string(250, 'a')},
     1,
     250,
     1},
    // Moving within the line and by words.
    {"EndAndHome", {"abc"}, 1, 2, "<End>", {"abc"}, 1, 4},
    {"HomeAfterEnd", {"abc"}, 1, 2, "<End><Home>", {"abc"}, 1, 1},
    {"QuickSecondKeyLowerCase", {"abc"}, 1, 3, "^Qs", {"abc"}, 1, 1},
    {"QuickSecondKeyControl", {"abc"}, 1, 3, "^Q^S", {"abc"}, 1, 1},
    {"QuickOtherSecondKeyDoesNothing", {"abc"}, 1, 3, "^Q1", {"abc"}, 1, 3},
    {"RightStopsAt255", {"ab"}, 1, 254, "<Right><Right><Right>", {"ab"}, 1, 255},
    {"WordRight", {"foo bar.baz"}, 1, 1, "^F", {"foo bar.baz"}, 1, 5},
    {"WordRightOverPunctuation", {"foo bar.baz"}, 1, 5, "^F", {"foo bar.baz"}, 1, 9},
    {"WordRightToLineEnd", {"foo bar.baz"}, 1, 9, "^F", {"foo bar.baz"}, 1, 12},
    {"WordRightNextLineStartingWithWord", {"ab", "cd"}, 1, 3, "^F", {"ab", "cd"}, 2, 1},
    {"WordRightNextLineStartingWithBlank", {"ab", "  cd"}, 1, 3, "^F", {"ab", "  cd"}, 2, 3},
    {"WordRightOnLastLineBeyondEnd", {"ab"}, 1, 3, "^F", {"ab"}, 1, 3},
    {"WordRightUmlauts",
     {"gr\x94\xe1"
      "e x"},
     1,
     1,
     "<CtrlRight>",
     {"gr\x94\xe1"
      "e x"},
     1,
     7},
    {"WordLeft", {"foo bar"}, 1, 8, "^A", {"foo bar"}, 1, 5},
    {"WordLeftFromInsideWord", {"foo bar"}, 1, 7, "<CtrlLeft>", {"foo bar"}, 1, 5},
    {"WordLeftToPreviousLineEnd", {"ab", "  cd"}, 2, 3, "^A", {"ab", "  cd"}, 1, 3},
    {"WordLeftOnFirstLine", {"  ab"}, 1, 2, "^A", {"  ab"}, 1, 1},
    {"TextStart", {"ab", "cde"}, 2, 2, "^QR", {"ab", "cde"}, 1, 1},
    {"TextEnd", {"ab", "cde"}, 1, 1, "<CtrlPgDn>", {"ab", "cde"}, 2, 4},
};

// gtest builds the test's name from this string, so a new case needs a unique name without blanks
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Editor, CommandTest, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Vertical movement over a text of 20 lines in a window of 15 cursor rows.
struct MoveCase {
  const char* name;
  int line;
  // The cursor's row in the window, counted from 1. The first visible line is line - row + 1, so a
  // change of row with the same line means that the window has scrolled.
  int row;
  const char* script;
  int endLine;
  int endRow;
  friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

class MoveTest : public ::testing::TestWithParam<MoveCase> {};

// Movement must leave the text alone, so the lines are compared as well as the cursor.
TEST_P(MoveTest, MovesLineAndRow) {
  const MoveCase& c = GetParam();
  std::vector<std::string> lines;
  // The numbered lines are all different, so a line that was lost, doubled or swapped would be
  // noticed.
  for (int i = 1; i <= 20; ++i) lines.push_back("L" + std::to_string(i));
  EditorRig rig(lines);
  rig.args.lineNumber = c.line;
  rig.args.row = c.row;
  rig.Run(c.script);
  EXPECT_EQ(rig.args.lineNumber, c.endLine);
  EXPECT_EQ(rig.args.row, c.endRow);
  EXPECT_EQ(rig.Lines(), lines);
}

const MoveCase kMoveCases[] = {
    {"DownToLastRow", 1, 1, "<Down><Down>", 3, 3},
    {"DownScrollsAtLastRow", 15, 15, "^X", 16, 15},
    {"DownOnLastLine", 20, 5, "<Down>", 20, 5},
    {"UpScrollsAtFirstRow", 10, 1, "^E", 9, 1},
    {"UpOnFirstLine", 1, 1, "<Up>", 1, 1},
    {"PageDown", 1, 1, "<PgDn>", 15, 1},
    {"PageDownKeepsRow", 2, 2, "^C", 16, 2},
    {"PageDownToLastLineGoesToRowOne", 18, 5, "<PgDn>", 20, 1},
    {"PageUp", 16, 15, "<PgUp>", 2, 2},
    {"PageUpKeepsRow", 20, 10, "^R", 6, 6},
    {"PageUpOnFirstLine", 1, 1, "<PgUp>", 1, 1},
    {"ScrollDownFromRowOne", 1, 1, "^Z", 2, 1},
    {"ScrollDownKeepsLine", 5, 5, "^Z", 5, 4},
    {"ScrollUpAtTextStart", 3, 3, "^W", 3, 3},
    {"ScrollUpKeepsLine", 10, 5, "^W", 10, 6},
    {"ScrollUpAtLastRow", 16, 15, "^W", 15, 15},
    {"WheelScrollsDown", 5, 5, "<WheelDown>", 5, 4},
    {"WheelScrollsUp", 10, 5, "<WheelUp>", 10, 6},
    {"WindowTop", 10, 5, "<CtrlHome>", 6, 1},
    {"WindowBottom", 10, 5, "<CtrlEnd>", 20, 15},
    {"TextEndRow", 1, 1, "^QC", 20, 15},
    {"TextStartFromBelow", 18, 9, "<CtrlPgUp>", 1, 1},
    {"GoToBlockBeginInsideWindow", 1, 1, "<Down><Down>^KB<Down>^QB", 3, 3},
    {"GoToBlockBeginOutsideWindow", 1, 1, "^QC<Up><Up>^KB^QR^QB", 18, 3},
    {"EntryLineBeyondText", 40, 3, "", 20, 3},
    {"EntryRowBelowLine", 2, 9, "", 2, 2},
};

INSTANTIATE_TEST_SUITE_P(Editor, MoveTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaving: accept keeps the changes, cancel drops them only with a backup copy and after "Ja".
TEST(EditorLeaving, AcceptAndCancel) {
  // Here backup is the wish for a copy on entry, confirm is the answer given to the question on
  // cancelling, and questions is how often it is asked.
  struct Case {
    const char* name;
    bool backup;
    bool confirm;
    const char* script;
    std::vector<std::string> after;
    bool cancelled;
    int questions;
  };
  // A question appears just where there is a backup to go back to. Without one, <Esc> leaves at
  // once and the typed "x" stays in the text, though the call still reports a cancel. In
  // RestoreFromBackup, <F10> brings "abc" back while editing goes on, with the cursor at the start
  // again, so the following "z" gives "zabc".
  const Case cases[] = {
      {"AcceptWithKD", true, true, "x^KD", {"xabc"}, false, 0},
      {"AcceptWithKdLowerCase", true, true, "x^Kd", {"xabc"}, false, 0},
      {"AcceptWithAltF4", true, true, "x<AltF4>", {"xabc"}, false, 0},
      {"CancelConfirmed", true, true, "x<Enter>y<Esc>", {"abc"}, true, 1},
      {"CancelRefusedThenAccept", true, false, "x<Esc>^KD", {"xabc"}, false, 1},
      {"CancelWithoutBackup", false, true, "x<Esc>", {"xabc"}, true, 0},
      {"RestoreFromBackup", true, true, "x<Enter>y<F10>z^KD", {"zabc"}, false, 0},
      {"RestoreWithoutBackupDoesNothing", false, true, "x<F10>^KD", {"xabc"}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRig rig({"abc"});
    rig.args.keepBackup = c.backup;
    rig.host.confirmCancel = c.confirm;
    // The scripts contain the key that leaves the editor themselves, unlike those of the tables
    // above.
    rig.Run(c.script, false);
    EXPECT_EQ(rig.Lines(), c.after);
    // On return the flag no longer holds the wish set above but whether the call was cancelled.
    EXPECT_EQ(rig.args.keepBackup, c.cancelled);
    EXPECT_EQ(rig.host.questions, c.questions);
  }
}

// The click is queued behind the typed "x" and takes the place of a leaving key. The changed line
// has to be stored before the call returns, just as with ^KD.
TEST(EditorLeaving, PointerButtonAcceptsChanges) {
  EditorRig rig({"abc"});
  rig.input.AddKeys(Keys("x"));
  rig.input.AddClick(1);
  rig.Start();
  EXPECT_EQ(rig.Lines(), std::vector<std::string>{"xabc"});
  EXPECT_FALSE(rig.args.keepBackup);
}

// The rig starts without any text, and the editor needs at least one line to put the cursor on.
// After a cancel that line must be gone again, so the caller gets back the null text it passed in
// and not a text with one empty line.
TEST(EditorLeaving, EmptyTextGetsOneLineAndCancelGivesItBack) {
  {
    EditorRig rig;
    rig.Run("hi");
    EXPECT_EQ(rig.Lines(), std::vector<std::string>{"hi"});
  }
  {
    EditorRig rig;
    rig.Run("hi<Esc>", false);
    EXPECT_TRUE(rig.text.IsNull());
    EXPECT_TRUE(rig.args.keepBackup);
  }
}

// The script splits a line, marks and copies a block and then cancels. The amount of live memory
// must be the same as before, so the changed lines and whatever was allocated for the backup have
// to be released, with the old text back in place.
TEST(EditorLeaving, NoMemoryLeftBehind) {
  EditorRig rig({"abc", "def"});
  // Measured after the rig has stored its text, so those lines count on both sides of the
  // comparison.
  const std::size_t before = rig.heap.LiveBytes();
  rig.Run("x<Enter>^KB<Down>^KK^KC<Esc>", false);
  EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"abc", "def"}));
  EXPECT_EQ(rig.heap.LiveBytes(), before);
}

TEST(EditorLeaving, HelpKeepsEditing) {
  EditorRig rig({"abc"});
  // The "x" typed after the help must still reach the text, which shows that <F1> doesn't end the
  // call.
  rig.Run("<F1>x");
  EXPECT_EQ(rig.host.helpShown, 1);
  EXPECT_EQ(rig.Lines(), std::vector<std::string>{"xabc"});
}

// Insert and indent mode stay as the user left them for the next call.
TEST(EditorLeaving, ModesLastBetweenCalls) {
  // Both calls use one rig, because the modes are kept in its records and a second rig would start
  // with fresh ones.
  EditorRig rig({"abc"});
  rig.Run("<Ins>^QI");
  EXPECT_FALSE(rig.records.options.insertMode);
  EXPECT_FALSE(rig.records.options.indentMode);
  // Back to the first character, so that overwriting and inserting give different results.
  rig.args.column = 1;
  rig.Run("X");
  // "X" took the place of "a"; in insert mode the line would be "Xabc".
  EXPECT_EQ(rig.Lines(), std::vector<std::string>{"Xbc"});
}

// A line that cannot be stored for lack of memory keeps its old text, and nothing else changes.
TEST(EditorMemory, FailedStoreKeepsOldLine) {
  EditorRig rig({"abc", "def"});
  // Counted from the requests made so far, so the rig's own text is stored before memory runs out.
  rig.heap.FailFrom(rig.heap.Requests() + 1);
  // <Down> leaves the changed line, which then has to be stored, and <Enter> needs room for a new
  // one. Neither may leave a half-changed text behind.
  rig.Run("xy<Down><Enter>");
  EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"abc", "def"}));
  // At least one beep, because the test doesn't fix how many of the steps report the lack of
  // memory.
  EXPECT_GE(rig.host.beeps, 1);
}

}  // namespace
}  // namespace zelm::test
