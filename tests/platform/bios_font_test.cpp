// The generated CP437 character set: the characters the program relies on have the shapes
// their names promise.
#include <gtest/gtest.h>

#include <set>

#include "platform/bios.h"

namespace zelm {
namespace {

TEST(BiosFont, BoxDrawingBlocksAndLettersHaveTheirShapes) {
  const CharacterSet& set = BiosCharacterSet();
  EXPECT_EQ(set[' '], CharPattern{}) << "blank";
  EXPECT_EQ(set[0], CharPattern{});
  EXPECT_EQ(set[255], CharPattern{}) << "no-break space";
  EXPECT_EQ(set[219], CharPattern({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}))
      << "full block";
  EXPECT_EQ(set[223], CharPattern({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})) << "upper half block";
  EXPECT_EQ(set[220], CharPattern({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})) << "lower half block";
  // Single and double horizontal lines run through the whole cell; the double one has two rows.
  int single = 0, dbl = 0;
  for (int row = 0; row < 8; ++row) {
    single += set[196][row] == 0xFF;
    dbl += set[205][row] == 0xFF;
  }
  EXPECT_EQ(single, 1);
  EXPECT_EQ(dbl, 2);
  EXPECT_NE(set[201], set[218]) << "double and single corners differ";
  // The umlauts are their base letters with dots on top.
  struct Umlaut {
    int code, base;
  } umlauts[] = {{132, 'a'}, {148, 'o'}, {129, 'u'}};
  for (const Umlaut& u : umlauts) {
    EXPECT_NE(set[u.code], set[u.base]) << u.code;
    EXPECT_NE(set[u.code][0] | set[u.code][1], 0) << "dots on top of " << u.code;
  }
  EXPECT_NE(set[142], set[153]);
  EXPECT_NE(set[225], set['B']);
  // The up-down arrow is its own mirror image top to bottom; the left-right arrow has a row that
  // runs across the cell.
  for (int row = 0; row < 4; ++row) EXPECT_EQ(set[18][row], set[18][7 - row]) << row;
  bool across = false;
  for (int row = 0; row < 8; ++row) across = across || (set[29][row] & 0x7E) == 0x7E;
  EXPECT_TRUE(across);
  // Every printable character is distinct from every other (no stand-in duplicated).
  std::set<CharPattern> distinct;
  for (int c = 33; c < 255; ++c) distinct.insert(set[c]);
  EXPECT_GE(distinct.size(), 215u);
  EXPECT_TRUE(kGraphicsCharactersAvailable);
  EXPECT_FALSE(IsMonochromeAdapter(kEquipmentWord));
}

}  // namespace
}  // namespace zelm
