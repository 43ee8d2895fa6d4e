// Find, replace and repeat with their options, and the prompts they use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_rig.h"

namespace zelm::test {
namespace {

// Drives find, replace and repeat through the whole editor with key scripts, then checks the text,
// the cursor and the search records left behind. A table row gives the starting text and position,
// the script and the expected result, with lines and columns counted from 1. EditorRig appends
// Alt+F4 and fails the test when keys are left over or run out, so a script must answer exactly
// the prompts, questions and messages that appear. Separate tests cover what lasts between runs
// and how the prompt edits and draws its value.
struct SearchCase {
  const char* name;
  std::vector<std::string> before;
  int line;
  int column;
  const char* script;
  std::vector<std::string> after;
  int endLine;
  int endColumn;
  // GoogleTest finds this friend by argument-dependent lookup and prints the case name instead of
  // the raw bytes of the struct.
  friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }
};

class SearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchTest, FindsAndReplaces) {
  const SearchCase& c = GetParam();
  EditorRig rig(c.before);
  rig.args.lineNumber = c.line;
  rig.args.row = c.line;
  rig.args.column = c.column;
  // The run writes the final cursor position back into args, which is why the start values set
  // above can be compared with the end values below.
  rig.Run(c.script);
  EXPECT_EQ(rig.Lines(), c.after);
  EXPECT_EQ(rig.args.lineNumber, c.endLine);
  // Columns count tabs as expanded: in "\tab" the tab fills columns 1 to 8, the match takes 9 and
  // 10, and the cursor ends at 11.
  EXPECT_EQ(rig.args.column, c.endColumn);
}

const std::vector<std::string> kTwo = {"one two", "two three"};

// A not-found message waits for Esc; a script that did not expect it leaves keys over. A replace
// without questions takes a key pressed meanwhile, so the keys after it wait for the editor.
const SearchCase kSearchCases[] = {
    {"FindMovesPastMatch", kTwo, 1, 1, "^QFtwo<Enter><Enter>", kTwo, 1, 8},
    {"RepeatFindsNext", kTwo, 1, 1, "^QFtwo<Enter><Enter>^L", kTwo, 2, 4},
    {"RepeatAtEndNotFound", kTwo, 1, 1, "^QFtwo<Enter><Enter>^L^L<Esc>", kTwo, 2, 4},
    {"FindNotFoundKeepsCursor", kTwo, 1, 3, "^QFsix<Enter><Enter><Esc>", kTwo, 1, 3},
    {"NotFoundWaitsForEsc", kTwo, 1, 3, "^QFsix<Enter><Enter>xy<Enter><Esc>", kTwo, 1, 3},
    {"CaseMatters", {"Foo"}, 1, 1, "^QFfoo<Enter><Enter><Esc>", {"Foo"}, 1, 1},
    {"IgnoreCase", {"Foo"}, 1, 1, "^QFfoo<Enter>u<Enter>", {"Foo"}, 1, 4},
    {"IgnoreCaseOnlyAsciiLetters",
     {"\x8e"
      "x"},
     1,
     1,
     "^QF\x84x<Enter>U<Enter><Esc>",
     {"\x8e"
      "x"},
     1,
     1},
    {"WholeWords",
     {"xab", "abx", "x ab."},
     1,
     1,
     "^QFab<Enter>w<Enter>",
     {"xab", "abx", "x ab."},
     3,
     5},
    {"WholeWordsUmlautIsWordChar",
     {"\x84"
      "ab ab"},
     1,
     1,
     "^QFab<Enter>W<Enter>",
     {"\x84"
      "ab ab"},
     1,
     7},
    {"Backwards", {"ab ab"}, 1, 6, "^QFab<Enter>b<Enter>", {"ab ab"}, 1, 4},
    {"BackwardsRepeat", {"ab ab"}, 1, 6, "^QFab<Enter>b<Enter>^L", {"ab ab"}, 1, 1},
    {"BackwardsOverLines", {"ab", "x", "y"}, 3, 2, "^QFab<Enter>B<Enter>", {"ab", "x", "y"}, 1, 1},
    {"BackwardsAtStartNotFound", {"ab ab"}, 1, 1, "^QFab<Enter>b<Enter><Esc>", {"ab ab"}, 1, 1},
    {"MatchAfterTabInExpandedColumns", {"\tab"}, 1, 1, "^QFab<Enter><Enter>", {"\tab"}, 1, 11},
    {"EscInPromptCancels", kTwo, 1, 1, "^QFtwo<Esc>", kTwo, 1, 1},
    {"RepeatBeforeAnyFind", kTwo, 1, 2, "^L<Esc>", kTwo, 1, 2},
    {"ReplaceGlobalNoQuestions",
     {"aaa"},
     1,
     1,
     "^QAa<Enter>aa<Enter>gn<Enter><Wait>",
     {"aaaaaa"},
     1,
     7},
    {"ReplaceAsksEachTime", {"a a a"}, 1, 1, "^QAa<Enter>b<Enter>g<Enter>jnJ", {"b a b"}, 1, 6},
    {"ReplaceQuestionIgnoresOtherKeys",
     {"a a"},
     1,
     1,
     "^QAa<Enter>b<Enter><Enter>xyj",
     {"b a"},
     1,
     2},
    {"ReplaceEscStops", {"a a a"}, 1, 1, "^QAa<Enter>b<Enter>g<Enter>j<Esc>", {"b a a"}, 1, 3},
    {"ReplaceOnceFromCursor",
     {"a a a"},
     1,
     2,
     "^QAa<Enter>b<Enter>n<Enter><Wait>",
     {"a b a"},
     1,
     4},
    {"ReplaceWithNothing", {"a-b-c"}, 1, 1, "^QA-<Enter><Enter>gn<Enter><Wait>", {"abc"}, 1, 4},
    {"ReplaceOverLines",
     {"xa", "ya"},
     1,
     1,
     "^QAa<Enter>bb<Enter>gn<Enter><Wait>",
     {"xbb", "ybb"},
     2,
     4},
    {"ReplaceBackwardsGlobal",
     {"ab ab"},
     1,
     1,
     "^QAab<Enter>X<Enter>gbn<Enter><Wait>",
     {"X X"},
     1,
     1},
    {"ReplaceNotFound", {"abc"}, 1, 1, "^QAz<Enter>y<Enter>gn<Enter><Wait><Esc>", {"abc"}, 1, 4},
    {"KeyDuringReplaceIsTaken",
     {"a a"},
     1,
     1,
     "^QAa<Enter>b<Enter>gn<Enter>x<Wait>",
     {"b b"},
     1,
     4},
    {"RepeatReplace", {"a a"}, 1, 1, "^QAa<Enter>b<Enter>n<Enter><Wait>^L<Wait>", {"b b"}, 1, 4},
    {"ReplaceTooLongSkipped",
     {std::string(254, 'a')},
     1,
     1,
     "^QAaa<Enter>aaa<Enter>n<Enter><Wait>",
     {std::string(254, 'a')},
     1,
     3},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits, without blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(Editor, SearchTest, ::testing::ValuesIn(kSearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both runs share one rig, so the second ^L has only the records to tell it what to look for and
// in which direction.
TEST(EditorSearch, TextsAndOptionsLastForTheNextCall) {
  EditorRig rig({"ab ab"});
  rig.args.column = 6;
  rig.Run("^QFab<Enter>b<Enter>");
  // A backwards find stops on the first character of the match: from column 6 the nearest "ab"
  // covers columns 4 and 5.
  EXPECT_EQ(rig.args.column, 4);
  EXPECT_EQ(rig.records.search.searchText, "ab");
  EXPECT_EQ(rig.records.search.optionText, "b");
  EXPECT_TRUE(rig.records.search.options.backwards);
  EXPECT_FALSE(rig.records.search.lastWasReplace);
  // Back behind the second "ab"; from column 4 the repeat would go on to the match at column 1.
  rig.args.column = 6;
  rig.Run("^L");
  EXPECT_EQ(rig.args.column, 4);
}

TEST(EditorPrompt, EditsTheValue) {
  struct Case {
    const char* name;
    const char* typed;
    std::string value;
  };
  // The typed part goes between ^QF and the closing keys. In KeepsFirst32 forty digits are typed
  // and the last eight are dropped. F2 reaches the prompt as the single code 0, so the b after it
  // must still arrive.
  const Case cases[] = {
      {"BackspaceRemovesLast", "abcd<BS>", "abc"},
      {"ControlGRemovesFirst", "abcd^G", "bcd"},
      {"KeepsFirst32", "0123456789012345678901234567890123456789",
       "01234567890123456789012345678901"},
      {"LiteralControlKey", "a^P^Bb",
       "a\x02"
       "b"},
      {"CursorKeysIgnored", "a<Left><Home>b", "ab"},
      {"UnknownExtendedKeyDoesNotEatNextKey", "a<F2>b", "ab"},
      {"EscEmpties", "abc<Esc>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRig rig({"zzz"});
    // An empty expected value marks the case whose own Esc has already closed the prompt. The
    // others need Enter for the text, Enter for empty options and Esc for the message; further
    // keys after the cancelled prompt would go to the editor.
    const bool escaped = c.value.empty();
    // An accepted search that finds nothing ends with the not-found message.
    rig.Run(std::string("^QF") + c.typed + (escaped ? "" : "<Enter><Enter><Esc>"));
    EXPECT_EQ(rig.records.search.searchText, c.value);
  }
}

TEST(EditorPrompt, DrawnOnTheStatusRowAndRemovedAfterwards) {
  EditorRig rig({"abc"});
  rig.Run("^QFab^P^Ic<Esc>");
  // The screen as it was when the editor waited for the key after c; a literal tab is a blank.
  bool sawPrompt = false;
  // The prompt is gone from the grid when Run returns, so it is looked for in the copies of row 1
  // that GridScreen takes at each PlaceCursor.
  for (const std::string& row : rig.screen.statusAtWait) {
    // rfind with position 0 tests only the start of the row; the blank after c shows that the
    // value ends there.
    if (row.rfind("Suchen: ab c ", 0) == 0) sawPrompt = true;
  }
  EXPECT_TRUE(sawPrompt);
  // Esc cancelled the prompt; the status line is back.
  EXPECT_EQ(rig.screen.Cells(5, 1, 3), "Zl.");
}

}  // namespace
}  // namespace zelm::test
