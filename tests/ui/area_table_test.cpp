// Area tables: hit testing up to the table end, and the editor screen's areas.
#include "ui/area_table.h"

#include <gtest/gtest.h>

namespace zelm {
namespace {

// The rectangle is given as x, y, width, height, then the point. Width 5 from x 10 covers 10 to 14
// and height 3 from y 20 covers 20 to 22; a zero width contains no point, not even its own corner.
TEST(UiAreaTable, InRectExcludesRightAndBottomEdges) {
  EXPECT_TRUE(InRect(10, 20, 5, 3, 10, 20));
  EXPECT_TRUE(InRect(10, 20, 5, 3, 14, 22));
  EXPECT_FALSE(InRect(10, 20, 5, 3, 15, 22));
  EXPECT_FALSE(InRect(10, 20, 5, 3, 14, 23));
  EXPECT_FALSE(InRect(10, 20, 5, 3, 9, 20));
  EXPECT_FALSE(InRect(10, 20, 0, 3, 10, 20));
}

TEST(UiAreaTable, FindAreaTakesFirstHitAndStopsAtEnd) {
  AreaTable t;
  SetArea(t, 1, 0, 0, 10, 10);
  SetArea(t, 2, 5, 5, 10, 10);  // overlaps 1
  SetArea(t, 3, 100, 100, 10, 10);
  // Ending the table at number 3 gives up the area just set there: (105, 105) lies inside both 3
  // and 4 and still finds 0.
  EndAreaTable(t, 3);
  SetArea(t, 4, 100, 100, 10, 10);  // behind the end: never found
  struct Case {
    int x, y, area;
  };
  // (7, 7) lies in area 1, which spans 0 to 9, and in area 2, which spans 5 to 14, so the lower
  // number wins; (12, 12) is in area 2 alone.
  const Case cases[] = {{0, 0, 1}, {7, 7, 1}, {12, 12, 2}, {105, 105, 0}, {50, 50, 0}};
  for (const auto& c : cases) EXPECT_EQ(FindArea(t, c.x, c.y), c.area) << c.x << "," << c.y;
  // A fresh table is empty; a table of 50 entries still ends.
  EXPECT_EQ(FindArea(AreaTable{}, 0, 0), 0);
  AreaTable full;
  // With each entry in use no end mark is left, so the search for (5, 5) has to stop by the
  // table's size.
  for (int n = 1; n <= kMaxAreas; ++n) SetArea(full, n, 0, 0, 1, 1);
  EXPECT_EQ(FindArea(full, 5, 5), 0);
  EXPECT_EQ(FindArea(full, 0, 0), 1);
}

TEST(UiAreaTable, EditorScreenAreasAt640x480) {
  const int X = 639, Y = 479;
  const AreaTable t = EditorScreenAreas(X, Y);
  struct Case {
    int x, y, area;
  };
  const Case cases[] = {
      {3, 3, kAreaStatement},         {34, 3 + 37 * 8 + 31, kAreaExit},
      {40, Y - 36, kAreaWasteBin},    {126, Y - 36, kAreaStackDialog},
      {40 + 43 * 9 + 31, Y - 5, kAreaProgramEnd},
      {55, 16, kAreaWorkspace},       {X - 6, Y - 56, kAreaWorkspace},
      {55, 0, kAreaTitleLine},        {40, 15, kAreaScrollUpTop},
      {40, 29, kAreaScrollDownTop},   {40, Y - 83, kAreaScrollUpBottom},
      {40, Y - 69, kAreaScrollDownBottom}, {54, Y - 55, kAreaScrollLeftLeft},
      {68, Y - 55, kAreaScrollRightLeft},  {X - 47, Y - 55, kAreaScrollLeftRight},
      {X - 33, Y - 55, kAreaScrollRightRight}, {40, 1, kAreaCornerTopLeft},
      {X - 19, Y - 55, kAreaCornerBottomRight}, {X - 19, 1, kAreaCornerTopRight},
      {40, Y - 55, kAreaCornerBottomLeft},
      {83, Y - 36, 0},                // the sort button is not there
      {0, Y, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FindArea(t, c.x, c.y), c.area) << c.x << "," << c.y;
  // The same point that found nothing above now hits the sort area, and the end mark sits in the x
  // field of entry 34.
  const AreaTable withSort = EditorScreenAreas(X, Y, true);
  EXPECT_EQ(FindArea(withSort, 83, Y - 36), kAreaSort);
  EXPECT_EQ(withSort.entries[34].x, kAreaTableEnd);
}

}  // namespace
}  // namespace zelm
