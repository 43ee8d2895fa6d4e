/*
 * Pins down how SmdInput splits a file's bytes into lines for its three ways of reading: keyword,
 * value and text lines. The tests feed it short byte strings and check the lines returned, the
 * line counter and the state at the end. Running through them is one rule: the last line of the
 * file is never handed out as content.
 */
#include "files/smd_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelm {
namespace {

std::vector<std::string> Keywords(std::string bytes) {
  SmdInput in(std::move(bytes));
  std::vector<std::string> lines;
  while (!in.AtEnd()) lines.emplace_back(in.ReadKeywordLine());
  return lines;
}

TEST(SmdInput, KeywordLinesSkipEmptyLinesAndLeadingControls) {
  struct Case {
    const char* name;
    std::string bytes;
    // The closing "END" stands for the file's last line, whatever that held, so most inputs carry
    // a filler such as X or Y there.
    std::vector<std::string> keywords;
  } cases[] = {
      {"CR LF", "BEGIN\r\nEND\r\nX\r\n", {"BEGIN", "END", "END"}},
      {"LF only", "BEGIN\nEND\nX\n", {"BEGIN", "END", "END"}},
      {"empty lines", "\r\n\r\nBEGIN\r\n\r\nX\r\n\r\n", {"BEGIN", "X", "END"}},
      {"tabs and controls", "\t\tBEGIN\r\n\x01 X\r\nY\r\n", {"BEGIN", " X", "END"}},
      {"a line of controls reads as empty", "\t\r\n\r\nBEGIN\r\nY\r\n", {"", "BEGIN", "END"}},
      {"trailing blanks stay", "END \r\nY\r\n", {"END ", "END"}},
      {"no final line end", "A\r\nB", {"A", "END"}},
      {"lone CR stays in the line", "A\rB\r\nY\r\n", {"A\rB", "END"}},
      {"DOS end-of-file mark", "A\r\nB\r\n\x1a", {"A", "END"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Keywords(c.bytes), c.keywords) << c.name;
  }
}

TEST(SmdInput, TheEndOfTheFileReadsAsEnd) {
  SmdInput in("ATTRIBUTE\r\nLAST\r\n");
  EXPECT_EQ(in.ReadKeywordLine(), "ATTRIBUTE");
  // The very last line of the file is taken as "END".
  EXPECT_EQ(in.ReadKeywordLine(), "END");
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.ReadKeywordLine(), "END");
  EXPECT_EQ(in.ReadValueLine(), "END");
  std::string_view line = "x";
  EXPECT_FALSE(in.ReadTextLine(line));
  EXPECT_EQ(line, "");
  // Two lines were counted; the three reads past the end added none.
  EXPECT_EQ(in.LineCounter(), 2);
}

TEST(SmdInput, ValueAndTextLines) {
  SmdInput in("\r\n\t name\r\n\tText\r\n\r\nlast\r\n");
  // A value line is the next line, even an empty one.
  EXPECT_EQ(in.ReadValueLine(), "");
  EXPECT_EQ(in.ReadValueLine(), " name");
  std::string_view line;
  EXPECT_TRUE(in.ReadTextLine(line));
  EXPECT_EQ(line, "\tText");
  in.stripTextControls = true;
  // An empty line still returns true, which tells it from the end of the text.
  EXPECT_TRUE(in.ReadTextLine(line));
  EXPECT_EQ(line, "");
  // The last line of the file ends a text and is not part of it.
  EXPECT_FALSE(in.ReadTextLine(line));
  // The refused last line is counted too.
  EXPECT_EQ(in.LineCounter(), 5);
}

TEST(SmdInput, LongLinesKeep255Characters) {
  const std::string longLine(300, 'a');
  SmdInput in(longLine + "\r\nB\r\nC\r\n");
  // The other 45 characters are dropped, not returned as a line of their own: the next read gives
  // "B". "C" is there so that "B" is not the last line.
  EXPECT_EQ(in.ReadKeywordLine(), std::string(255, 'a'));
  EXPECT_EQ(in.ReadKeywordLine(), "B");
  EXPECT_EQ(in.LineCounter(), 2);
}

TEST(SmdInput, OpenStartsAfreshAndCloseEndsTheInput) {
  SmdInput in("A\r\nB\r\n");
  in.stripTextControls = true;
  EXPECT_EQ(in.ReadKeywordLine(), "A");
  // "B" is still unread here, and must not show up after the new bytes are opened.
  in.Open("C\r\nD\r\n");
  EXPECT_EQ(in.LineCounter(), 0);
  EXPECT_FALSE(in.stripTextControls);
  EXPECT_EQ(in.ReadKeywordLine(), "C");
  // "D" is left unread, so the end reached below comes from Close.
  in.Close();
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.ReadKeywordLine(), "END");
}

}  // namespace
}  // namespace zelm
