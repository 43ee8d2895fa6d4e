// Block commands through scripted keys: marking, copy, move, delete, indent, hide, going to the
// ends, and reading from and writing to files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/block_text.h"
#include "editor_rig.h"
#include "model/heap_string.h"

namespace zelm::test {
namespace {

// Six characters to a line, so column 7 is the first one behind the text. Cases in which a command
// must be refused expect this same text back.
const std::vector<std::string> kThree = {"abcdef", "ghijkl", "mnopqr"};

// Every case starts from kThree with the cursor at line and column, both counted from 1, and
// compares the whole text and the cursor after the script. PrintTo makes a failure show the case's
// name where gtest would otherwise print the raw bytes of the struct.
struct BlockCase {
  const char* name;
  int line;
  int column;
  const char* script;
  std::vector<std::string> after;
  int endLine;
  int endColumn;
  friend void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }
};

class BlockTest : public ::testing::TestWithParam<BlockCase> {};

// The rig is built anew for each case, so marks and modes set by one script cannot reach the next.
TEST_P(BlockTest, ChangesTextAndCursor) {
  const BlockCase& c = GetParam();
  EditorRig rig(kThree);
  rig.args.lineNumber = c.line;
  rig.args.row = c.line;
  rig.args.column = c.column;
  rig.Run(c.script);
  EXPECT_EQ(rig.Lines(), c.after);
  EXPECT_EQ(rig.args.lineNumber, c.endLine);
  EXPECT_EQ(rig.args.column, c.endColumn);
}

// "bc" of line 1 is marked by ^KB at column 2 and ^KK at column 4.
#define MARK_BC "^KB<Right><Right>^KK"
// Line 1 whole (blockEnd in column 1 of line 2).
#define MARK_LINE1 "^KL"

const BlockCase kBlockCases[] = {
    {"CopyWithinLine",
     1,
     2,
     MARK_BC "<Down><Down><Home>^KC",
     {"abcdef", "ghijkl", "bcmnopqr"},
     3,
     1},
    {"CopyBecomesTheBlock", 1, 2, MARK_BC "<Down><Down><Home>^KC^KY", kThree, 3, 1},
    {"CopyOnBlockBegin", 1, 2, MARK_BC "<Left><Left>^KC", {"abcbcdef", "ghijkl", "mnopqr"}, 1, 2},
    {"CopyInsideBlockRefused", 1, 2, MARK_BC "<Left>^KC", kThree, 1, 3},
    {"CopyMultiLine",
     1,
     3,
     "^KB<Down><Left>^KK<Down>^KC",
     {"abcdef", "ghijkl", "mcdef", "gnopqr"},
     3,
     2},
    {"CopyWholeLine", 1, 1, MARK_LINE1 "<Down>^KC", {"abcdef", "ghijkl", "abcdef", "mnopqr"}, 3, 1},
    {"CopyBeyondLineEndPads",
     1,
     2,
     MARK_BC "<Down><End><Right>^KC",
     {"abcdef", "ghijkl bc", "mnopqr"},
     2,
     8},
    {"MoveLaterOnSameLine",
     1,
     2,
     MARK_BC "<Right><Right>^KV",
     {"adebcf", "ghijkl", "mnopqr"},
     1,
     4},
    {"MoveEarlierOnSameLine",
     1,
     4,
     "^KB<Right><Right>^KK<Home>^KV",
     {"deabcf", "ghijkl", "mnopqr"},
     1,
     1},
    {"MoveLineDown", 1, 1, MARK_LINE1 "<Down>^KV", {"ghijkl", "abcdef", "mnopqr"}, 2, 1},
    {"MoveLineUp", 2, 1, MARK_LINE1 "<Up><Up>^KV", {"ghijkl", "abcdef", "mnopqr"}, 1, 1},
    {"MoveBehindBlockOnItsLastLine",
     1,
     3,
     "^KB<Down>^KK<Right><Right>^KV",
     {"abijcdef", "ghkl", "mnopqr"},
     1,
     5},
    {"MoveInsideBlockRefused", 1, 2, MARK_BC "<Left>^KV", kThree, 1, 3},
    {"MoveOnBlockEndRefused", 1, 2, MARK_BC "^KV", kThree, 1, 4},
    {"DeleteWithCursorInside", 1, 2, MARK_BC "<Left>^KY", {"adef", "ghijkl", "mnopqr"}, 1, 2},
    {"DeleteWithCursorBehind",
     1,
     2,
     MARK_BC "<Right><Right>^KY",
     {"adef", "ghijkl", "mnopqr"},
     1,
     4},
    {"DeleteMultiLine", 1, 3, "^KB<Down><Down><Left>^KK<Right><Right>^KY", {"abnopqr"}, 1, 5},
    {"DeleteWithCursorOnEnd", 1, 1, MARK_LINE1 "^KY", {"ghijkl", "mnopqr"}, 1, 1},
    {"DeleteWithCursorBelow", 1, 1, MARK_LINE1 "<Down>^KY", {"ghijkl", "mnopqr"}, 2, 1},
    {"DeleteThenNoBlock", 1, 2, MARK_BC "^KY^KY", {"adef", "ghijkl", "mnopqr"}, 1, 2},
    {"DeleteWithoutBlock", 1, 2, "^KY", kThree, 1, 2},
    {"MarkLineOnLastLineIsEmpty", 3, 2, "^KL^QR^KC", kThree, 1, 1},
    {"MarkWordThenDelete", 2, 3, "^KT^KY", {"abcdef", "", "mnopqr"}, 2, 1},
    {"HiddenBlockIsNotDeleted", 1, 2, MARK_BC "^KH^KY", kThree, 1, 4},
    {"ShownAgainBlockIsDeleted", 1, 2, MARK_BC "^KH^KH^KY", {"adef", "ghijkl", "mnopqr"}, 1, 2},
    {"FunctionKeysMark", 1, 2, "<F11><Right><Right><F12>^KY", {"adef", "ghijkl", "mnopqr"}, 1, 2},
    {"EndBeforeBeginIsNoBlock", 1, 4, "^KB<Left><Left>^KK^KY", kThree, 1, 2},
    {"GoToBlockBegin", 1, 2, "^KB<Down><Down><Right>^KK<Up>^QB", kThree, 1, 2},
    {"GoToBlockEnd", 1, 2, "^KB<Down><Down><Right>^KK<CtrlPgUp>^QK", kThree, 3, 3},
    {"IndentLines", 1, 3, "^KB<Down><Down><Home>^KK^KI", {" abcdef", " ghijkl", "mnopqr"}, 1, 4},
    {"IndentThenUnindent", 1, 3, "^KB<Down><Down><Home>^KK^KI^KU", kThree, 1, 3},
    {"IndentIncludesEndLine",
     1,
     3,
     "^KB<Down><Right>^KK^KI",
     {" abcdef", " ghijkl", "mnopqr"},
     1,
     4},
    {"IndentNeedsCursorInBlock", 1, 3, "^KB<Down>^KK<Down>^KI", kThree, 3, 3},
    {"UnindentOnlyBlankStarts", 1, 1, "^KB<Down><Down>^KK^KU", kThree, 1, 1},
};

// The case's name becomes part of the test's name, so it has to be unique in the table and consist
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Editor, BlockTest, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditorBlocks, IndentKeepsEmptyLinesAndUnindentOnlyBlanks) {
  EditorRig rig({"a", "", " b", "c"});
  rig.Run("^KB<Down><Down><Down>^KK^KI");
  EXPECT_EQ(rig.Lines(), (std::vector<std::string>{" a", "", "  b", "c"}));
  // The arguments carry the cursor from one Run to the next, so it is put back to the start before
  // the second block is marked.
  rig.args.lineNumber = rig.args.row = rig.args.column = 1;
  rig.Run("^KB<Down><Down><Down><Right>^KK^KU^KU");
  EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"a", "", "b", "c"}));
}

// The joined line would have 200 + 60 = 260 characters, more than a line can store. The copy is
// refused as a whole, with one beep, and no shortened line is left.
TEST(EditorBlocks, CopyThatMakesALineTooLongIsRefused) {
  const std::string long200(200, 'x');
  EditorRig rig({long200, std::string(60, 'y')});
  // The whole second line is copied into the middle of the first.
  rig.args.lineNumber = 2;
  rig.args.row = 2;
  rig.Run("^KB<End>^KK<Up><Home>^KC");
  EXPECT_EQ(rig.Lines(), (std::vector<std::string>{long200, std::string(60, 'y')}));
  EXPECT_EQ(rig.host.beeps, 1);
}

TEST(EditorBlocks, FailedAllocationLeavesTextAsItWas) {
  EditorRig rig(kThree);
  // Without a backup copy, entering the editor needs no memory for one, so the refused requests
  // are left to the block commands.
  rig.args.keepBackup = false;
  rig.heap.FailFrom(rig.heap.Requests() + 1);
  rig.Run("^KL<Down>^KC<Up><Up>^KL<Down>^KV");
  EXPECT_EQ(rig.Lines(), kThree);
  // One beep for the copy and one for the move. The move must not have taken the block out before
  // its insertion fails, or the line would be lost.
  EXPECT_EQ(rig.host.beeps, 2);
}

// Binary mode keeps "\r\n" as the two bytes that were written. A file that cannot be opened gives
// an empty string, which differs from the contents expected by every case below.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(EditorBlocks, WriteBlockToFile) {
  struct Case {
    const char* name;
    const char* script;
    std::string contents;
  };
  const Case cases[] = {
      {"SingleLineWithoutLineEnd", "^KB<Right><Right>^KK", "bc"},
      {"TwoWholeLinesAndOneMoreLineEnd", "<Home>^KB<Down><Down>^KK", "abcdef\r\nghijkl\r\n\r\n"},
      {"PartOfLastLine", "^KB<Down>^KK", "bcdef\r\ng"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The distance from the start of the array is the case's index, which gives each case a file
    // of its own, from kw_0.txt to kw_2.txt.
    const std::string file = "kw_" + std::to_string(&c - cases) + ".txt";
    // A file left by an earlier run must not pass for one written now.
    std::remove(file.c_str());
    EditorRig rig(kThree);
    rig.args.column = 2;
    rig.Run(std::string(c.script) + "^KW" + file + "<Enter>");
    EXPECT_EQ(ReadFile(file), c.contents);
    EXPECT_EQ(rig.Lines(), kThree);
    EXPECT_EQ(rig.host.beeps, 0);
    std::remove(file.c_str());
  }
}

TEST(EditorBlocks, WriteWithoutBlockOrNameDoesNothing) {
  std::remove("kw_none.txt");
  EditorRig rig(kThree);
  rig.Run("^KWkw_none.txt<Enter>");  // no block: no prompt, the keys are typed
  EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"kw_none.txt", "abcdef", "ghijkl", "mnopqr"}));
  EditorRig second(kThree);
  // With a line marked the prompt does open; <Esc> leaves it without a name, and no file may
  // appear.
  second.Run("^KL^KW<Esc>");
  EXPECT_FALSE(std::ifstream("kw_none.txt").good());
}

TEST(EditorBlocks, WriteFailureRingsTheBell) {
  EditorRig rig(kThree);
  rig.Run("^KL^KWno_such_dir/x.txt<Enter>");
  EXPECT_EQ(rig.host.beeps, 1);
}

TEST(EditorBlocks, ReadFileBecomesTheBlock) {
  {
    // The inner scope closes the stream, so the contents are on disk before the editor opens the
    // file.
    std::ofstream out("kr_in.txt", std::ios::binary);
    out << "one\r\ntwo\r\n";
  }
  EditorRig rig({"abcd"});
  rig.args.column = 3;
  rig.Run("^KRkr_in.txt<Enter>");
  // The file's last line end adds no empty line: its second line, "two", is joined directly to the
  // "cd" that stood behind the cursor. The cursor stays in front of the inserted text.
  EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"abone", "twocd"}));
  EXPECT_EQ(rig.args.lineNumber, 1);
  EXPECT_EQ(rig.args.column, 3);
  // The inserted text is the block: deleting it gives the line back.
  rig.Run("^KRkr_in.txt<Enter>^KY");
  // The second read gave "abone", "twoone" and "twocd" for a moment; ^KY removed exactly the
  // inserted part.
  EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"abone", "twocd"}));
  std::remove("kr_in.txt");
}

TEST(EditorBlocks, ReadPromptRepeatsForMissingFile) {
  {
    std::ofstream out("kr_b.txt", std::ios::binary);
    out << "X";
  }
  std::remove("kr_missing.txt");
  EditorRig rig({"ab"});
  // The second prompt shows the name typed before; backspacing turns it into the real name.
  rig.Run("^KRkr_missing.txt<Enter><BS><BS><BS><BS><BS><BS><BS><BS><BS><BS><BS>b.txt<Enter>");
  EXPECT_EQ(rig.Lines(), std::vector<std::string>{"Xab"});
  rig.Run("^KRkr_missing.txt<Enter><Esc>");
  EXPECT_EQ(rig.Lines(), std::vector<std::string>{"Xab"});
  std::remove("kr_b.txt");
}

TEST(EditorBlocks, ReadEmptyFileInsertsNothingAndSetsNoBlock) {
  { std::ofstream out("kr_empty.txt", std::ios::binary); }
  EditorRig rig({"ab"});
  // ^KY after the read would show a block left behind by mistake; with none set it changes
  // nothing.
  rig.Run("^KRkr_empty.txt<Enter>^KY");
  EXPECT_EQ(rig.Lines(), std::vector<std::string>{"ab"});
  std::remove("kr_empty.txt");
}

TEST(EditorBlocks, ReadCutsLongLinesAndInsertsTheRest) {
  {
    std::ofstream out("kr_long.txt", std::ios::binary);
    out << std::string(300, 'L') << "\r\nmitte\r\n" << std::string(256, 'M');
  }
  EditorRig rig({"abcd"});
  rig.args.column = 3;
  rig.Run("^KRkr_long.txt<Enter>");
  const std::vector<std::string> lines = rig.Lines();
  ASSERT_EQ(lines.size(), 3u);
  // The cut falls on the text from the file and not on what was in the editor: "ab" in front and
  // "cd" behind both survive, and the first and last lines come out at exactly the maximum length.
  EXPECT_EQ(lines[0], "ab" + std::string(kMaxHeapStringLength - 2, 'L'));
  EXPECT_EQ(lines[1], "mitte");
  EXPECT_EQ(lines[2], std::string(kMaxHeapStringLength - 2, 'M') + "cd");
  std::remove("kr_long.txt");
}

TEST(EditorBlocks, ReadRefusesWhatIsNoRegularFileOrTooLarge) {
  // A directory, a device without end and a pipe without a writer: the prompt comes again at
  // once (answered with Esc), nothing is read and nothing hangs.
  ASSERT_EQ(mkfifo("kr_pipe", 0600), 0);
  for (const std::string name : {".", "/dev/zero", "kr_pipe"}) {
    SCOPED_TRACE(name);
    EditorRig rig({"ab"});
    rig.Run("^KR" + name + "<Enter><Esc>");
    EXPECT_EQ(rig.Lines(), std::vector<std::string>{"ab"});
    EXPECT_TRUE(rig.host.notices.empty());
  }
  std::remove("kr_pipe");
  // More than the text's memory can hold: refused with a notice, not read in part.
  {
    std::ofstream out("kr_big.txt", std::ios::binary);
    // 2000 lines of 62 bytes make 124000 bytes, well above the 50000 that the budget below leaves
    // free.
    for (int i = 0; i < 2000; ++i) out << std::string(60, 'x') << "\r\n";
  }
  EditorRig rig({"ab"});
  rig.heap.SetBudget(rig.heap.LiveBytes() + 50000);
  rig.Run("^KRkr_big.txt<Enter>");
  EXPECT_EQ(rig.Lines(), std::vector<std::string>{"ab"});
  EXPECT_EQ(rig.host.notices.size(), 1u);
  std::remove("kr_big.txt");
}

// The span operations themselves, on stored lines.
TEST(BlockText, CopyDeleteInsert) {
  // Positions here are line and column counted from 0, unlike the editor's cursor, and the end is
  // exclusive.
  const std::vector<std::string> lines = {"abcdef", "gh", "ijk"};
  EXPECT_EQ(CopySpan(lines, {0, 1}, {0, 3}), (std::vector<std::string>{"bc"}));
  // A span that reaches beyond the end of its line is filled with blanks: columns 1 to 4 of "gh"
  // give "h" and three blanks.
  EXPECT_EQ(CopySpan(lines, {1, 1}, {1, 5}), (std::vector<std::string>{"h   "}));
  EXPECT_EQ(CopySpan(lines, {0, 4}, {2, 1}), (std::vector<std::string>{"ef", "gh", "i"}));
  // The predicate says yes to everything, yet just the whole line in the middle is dropped; the
  // partial first and last lines stay.
  EXPECT_EQ(CopySpan(lines, {0, 4}, {2, 1}, [](std::size_t) { return true; }),
            (std::vector<std::string>{"ef", "i"}));

  std::vector<std::string> deleted = lines;
  DeleteSpan(deleted, {0, 8}, {2, 1});
  EXPECT_EQ(deleted, (std::vector<std::string>{"abcdef  jk"}));

  std::vector<std::string> inserted = lines;
  const TextPosition end = InsertSpan(inserted, {1, 1}, {"XY", "Z"});
  EXPECT_EQ(inserted, (std::vector<std::string>{"abcdef", "gXY", "Zh", "ijk"}));
  EXPECT_EQ(end, (TextPosition{2, 1}));
  std::vector<std::string> single = lines;
  EXPECT_EQ(InsertSpan(single, {2, 5}, {"Q"}), (TextPosition{2, 6}));
  EXPECT_EQ(single[2], "ijk  Q");
}

}  // namespace
}  // namespace zelm::test
