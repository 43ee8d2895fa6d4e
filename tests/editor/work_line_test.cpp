// Expanding and storing the work line, and the mapping between its columns and stored offsets.
#include "editor/work_line.h"

#include <gtest/gtest.h>

#include <string>

namespace zelm {
namespace {

using namespace std::string_literals;

TEST(WorkLine, ExpandsTabsToTheNextStop) {
  struct Case {
    std::string compressed;
    int tabWidth;
    std::string expanded;
  };
  const Case cases[] = {
      {"a\tb", 8, "a\t\0\0\0\0\0\0b"s},
      {"1234567\tx", 8, "1234567\tx"},
      {"12345678\tx", 8, "12345678\t\0\0\0\0\0\0\0x"s},
      {"\t\t", 4, "\t\0\0\0\t\0\0\0"s},
      {"ab\tc", 2, "ab\t\0c"s},
      {"", 8, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compressed);
    EXPECT_EQ(ExpandLine(c.compressed, c.tabWidth), c.expanded);
    EXPECT_EQ(CompressLine(c.expanded), c.compressed);
  }
}

TEST(WorkLine, StoringDropsTrailingBlanksTabsAndFillers) {
  EXPECT_EQ(StoredForm("ab \t\0\0\0\0\0 "s), "ab");
  EXPECT_EQ(StoredForm("a\t\0\0b  "s), "a\tb");
  EXPECT_EQ(StoredForm("   "), "");
  EXPECT_EQ(NormaliseLine("xa\t\0\0\0\0\0\0b"s, 8), "xa\t\0\0\0\0\0b"s);
}

TEST(WorkLine, ColumnsAndStoredOffsets) {
  const std::string compressed = "a\tbc";
  const std::string expanded = ExpandLine(compressed, 8);
  struct Case {
    int column;
    int position;
  };
  // Column 2 is the tab, 9 the b; beyond the end each column is a padding blank.
  const Case cases[] = {{1, 0}, {2, 1}, {9, 2}, {10, 3}, {11, 4}, {14, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(PositionOfColumn(expanded, c.column), c.position);
    EXPECT_EQ(ColumnOfPosition(compressed, c.position, 8), c.column);
  }
}

TEST(WorkLine, FitsWithin255ColumnsAnd254StoredCharacters) {
  EXPECT_TRUE(LineFits(std::string(254, 'a')));
  EXPECT_FALSE(LineFits(std::string(255, 'a')));
  EXPECT_TRUE(LineFits(std::string(254, 'a') + " "));  // the blank is not stored
  EXPECT_TRUE(LineFits(std::string(247, 'a') + "\t"s + std::string(7, '\0')));
  EXPECT_FALSE(LineFits(std::string(248, 'a') + "\t"s + std::string(7, '\0') + "b"));
}

}  // namespace
}  // namespace zelm
