// String and number helpers: code page 437 upper-casing, trimming, token splitting as the message
// boxes use it, the real-number formats and tab expansion.
#include "ui/text_helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelm {
namespace {

TEST(UiTextHelpers, UpperCaseMapsLettersAndUmlautsOnly) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"abcxyz", "ABCXYZ"},
      {"gr\x94\xE1" "e", "GR\x99\xE1" "E"},           // größe → GRÖßE, ß stays
      {"\x81\x84\x94", "\x9A\x8E\x99"},               // ü ä ö → Ü Ä Ö
      {"A1 _{}\x82\x87", "A1 _{}\x82\x87"},           // é and ç have no upper-case form here
  };
  for (const auto& c : cases) EXPECT_EQ(UpperCase(c.in), c.out) << c.in;
}

TEST(UiTextHelpers, TrimsBlanksButNotOtherWhitespace) {
  EXPECT_EQ(Trim("  zwei  Worte "), "zwei  Worte");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_EQ(Trim("    "), "");
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(RepeatChar(3, '*'), "***");
  EXPECT_EQ(RepeatChar(0, '*'), "");
}

TEST(UiTextHelpers, NextTokenSplitsLikeMessageTexts) {
  struct Case {
    std::string text;
    std::vector<std::string> tokens;
    int finalPosition;
  };
  const Case cases[] = {
      {"a||b", {"a", "", "b"}, 6},
      {"|Diese|zwei", {"", "Diese", "zwei"}, 13},
      {"ohne", {"ohne"}, 6},
      {"x|", {"x"}, 3},
      {"", {}, 1},
  };
  for (const auto& c : cases) {
    std::vector<std::string> tokens;
    int position = 1;
    while (position <= static_cast<int>(c.text.size())) tokens.push_back(NextToken(c.text, position, "|"));
    EXPECT_EQ(tokens, c.tokens) << c.text;
    EXPECT_EQ(position, c.finalPosition) << c.text;
    // Beyond the end: empty token, position unchanged.
    EXPECT_EQ(NextToken(c.text, position, "|"), "");
    EXPECT_EQ(position, c.finalPosition);
  }
  int position = 1;
  EXPECT_EQ(NextToken("ab;cd ef", position, "; "), "ab");
  EXPECT_EQ(NextToken("ab;cd ef", position, "; "), "cd");
  EXPECT_EQ(position, 7);
}

TEST(UiTextHelpers, FormatRealFixedAndScientific) {
  struct Case {
    double value;
    int width, decimals;
    std::string out;
  };
  const Case cases[] = {
      {1.0, 23, -1, " 1.00000000000000E+0000"},
      {1.5, 23, -1, " 1.50000000000000E+0000"},
      {-0.025, 23, -1, "-2.50000000000000E-0002"},
      {12345.0, 23, -1, " 1.23450000000000E+0004"},
      {0.0, 23, -1, " 0.00000000000000E+0000"},
      {2.5, 12, -1, " 2.500E+0000"},
      {3.14159, 8, 2, "    3.14"},
      {3.14159, 1, 2, "3.14"},           // a longer result is not cut
      {-0.001, 6, 2, "  0.00"},          // a value rounding to zero has no sign
      {-12.5, 0, 1, "-12.5"},
      {7.0, 3, 0, "  7"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatReal(c.value, c.width, c.decimals), c.out) << c.value << " " << c.width;
  }
  EXPECT_EQ(FormatRealSci(1.0), " 1.00000000000000E+0000");
  EXPECT_EQ(FormatRealSci(1e-300).size(), 23u);
}

TEST(UiTextHelpers, ExpandTabsAndCellText) {
  struct Case {
    std::string in;
    int tabWidth;
    std::string expanded;
  };
  const Case cases[] = {
      {"ab\tc", 4, "ab\t c"},
      {"abc\td", 4, "abc\td"},          // the tab itself reaches the next stop
      {"\t\t", 3, "\t  \t  "},
      {"a\tb", 8, "a\t      b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExpandTabs(c.in, c.tabWidth), c.expanded) << c.in;
  }
  EXPECT_EQ(PrepareCellText("ab\tc\x01", 4), "ab  c ");
  EXPECT_EQ(ExpandTabs(std::string(300, 'x'), 8).size(), 255u);
  EXPECT_EQ(ExpandTabs(std::string(254, 'x') + "\tyy", 8), std::string(254, 'x') + "\t");
}

TEST(UiTextHelpers, SetTabWidthAcceptsTwoToTwenty) {
  TabSettings settings;
  EXPECT_EQ(settings.tabWidth, 8);
  for (int refused : {0, 1, 21, -3}) {
    SetTabWidth(settings, refused);
    EXPECT_EQ(settings.tabWidth, 8) << refused;
  }
  SetTabWidth(settings, 2);
  EXPECT_EQ(settings.tabWidth, 2);
  SetTabWidth(settings, 20);
  EXPECT_EQ(settings.tabWidth, 20);
}

}  // namespace
}  // namespace zelm
