// The list's place on screens of each size: rows and columns, the name under a point, and
// scrolling by one column.
#include <gtest/gtest.h>

#include "overview/stack_dialog.h"

namespace zelm::test {
namespace {

StackListLayout For(int maxX, int maxY) {
  ScreenGeometry g;
  g.maxX = maxX;
  g.maxY = maxY;
  return ListLayoutFor(g);
}

TEST(StackList, RowsAndColumnsFollowTheScreen) {
  struct Case {
    int maxX, maxY, rows, columns;
  } cases[] = {{639, 479, 39, 2},
               {639, 349, 26, 2},
               {799, 599, 51, 2},
               {1023, 767, 68, 3},
               {1279, 1023, 94, 4}};
  for (const Case& c : cases) {
    const StackListLayout l = For(c.maxX, c.maxY);
    EXPECT_EQ(l.rows, c.rows) << c.maxX;
    EXPECT_EQ(l.columns, c.columns) << c.maxX;
    // Every column shown fits completely.
    EXPECT_LE(l.ColumnX(l.columns - 1) + StackListLayout::kNameWidth, 55 + c.maxX - 60);
  }
}

TEST(StackList, TheSlotUnderAPoint) {
  const StackListLayout l = For(1023, 767);  // 68 rows, three columns from x = 57
  struct Case {
    int x, y, slot;
  } cases[] = {
      {60, 28, 0},        {60, 37, 0},           {60, 38, 1},        {335, 28, 0},
      {336, 28, 68},      {620, 48, 2 * 68 + 2}, {1000, 28, 2 * 68}, {60, 27, -1},
      {60, 28 + 680, -1}, {60, 28 + 679, 67},    {54, 28, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ListSlotAt(l, c.x, c.y), c.slot) << c.x << "," << c.y;
}

TEST(StackList, ScrollingStepsByOneColumnAndKeepsTheLastNameShown) {
  const StackListLayout l = For(639, 479);
  EXPECT_EQ(ScrollBack(l, 0), 0);
  EXPECT_EQ(ScrollBack(l, 78), 39);
  EXPECT_EQ(ScrollForward(l, 0, 100), 39);
  EXPECT_EQ(ScrollForward(l, 78, 100), 78);
  EXPECT_EQ(ScrollForward(l, 0, 39), 0);
  EXPECT_EQ(ScrollForward(l, 0, 40), 39);
}

}  // namespace
}  // namespace zelm::test
