// Area tables and the editor screen's areas (see area_table.h).
#include "ui/area_table.h"

namespace zelm {

void SetArea(AreaTable& table, int n, int x, int y, int width, int height) {
  // The highest number, 50, lands at index 49, so the spare slot at index 50 keeps its default x
  // of -99.
  if (n < 1 || n > kMaxAreas) return;
  table.entries[n - 1] = AreaRect{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                  static_cast<std::int16_t>(width),
                                  static_cast<std::int16_t>(height)};
}

// Only the negative x marks the end. The zeros merely fill the other fields.
void EndAreaTable(AreaTable& table, int n) { SetArea(table, n, kAreaTableEnd, 0, 0, 0); }

bool InRect(int x, int y, int width, int height, int px, int py) {
  return x <= px && px < x + width && y <= py && py < y + height;
}

int FindArea(const AreaTable& table, int px, int py) {
  for (int i = 0; i < kMaxAreas; ++i) {
    const AreaRect& r = table.entries[i];
    // Any negative x stops the search, not just -99, so entries behind it can't be hit and a real
    // area must start at x 0 or more.
    if (r.x < 0) return 0;
    if (InRect(r.x, r.y, r.width, r.height, px, py)) return i + 1;
  }
  return 0;
}

AreaTable EditorScreenAreas(int maxX, int maxY, bool withSortButton) {
  const int X = maxX;
  const int Y = maxY;
  AreaTable t;
  // The left column has a pitch of 37: entry 1 starts at y = 3 and entry 9 at 3 + 37 * 8 = 299.
  for (int n = 1; n <= 9; ++n) SetArea(t, n, 3, 3 + 37 * (n - 1), 32, 32);
  SetArea(t, kAreaWasteBin, 40, Y - 36, 32, 32);
  // Entry 11 starts at 40 + 43 * 2 = 126. The slot left free at 40 + 43 = 83 is where the sort
  // button goes.
  for (int n = 11; n <= 18; ++n) SetArea(t, n, 40 + 43 * (n - 9), Y - 36, 32, 32);
  // The last workspace row is 16 + (Y - 71) - 1 = Y - 56, directly above the scroll arrows at Y -
  // 55.
  SetArea(t, kAreaWorkspace, 55, 16, X - 60, Y - 71);
  SetArea(t, kAreaTitleLine, 55, 0, X - 88, 16);
  SetArea(t, kAreaScrollUpTop, 40, 15, 14, 14);
  SetArea(t, kAreaScrollDownTop, 40, 29, 14, 14);
  SetArea(t, kAreaScrollUpBottom, 40, Y - 83, 14, 14);
  SetArea(t, kAreaScrollDownBottom, 40, Y - 69, 14, 14);
  SetArea(t, kAreaScrollLeftLeft, 54, Y - 55, 14, 14);
  SetArea(t, kAreaScrollRightLeft, 68, Y - 55, 14, 14);
  SetArea(t, kAreaScrollLeftRight, X - 47, Y - 55, 14, 14);
  SetArea(t, kAreaScrollRightRight, X - 33, Y - 55, 14, 14);
  SetArea(t, kAreaCornerTopLeft, 40, 1, 14, 14);
  SetArea(t, kAreaCornerBottomRight, X - 19, Y - 55, 14, 14);
  SetArea(t, kAreaCornerTopRight, X - 19, 1, 14, 14);
  SetArea(t, kAreaCornerBottomLeft, 40, Y - 55, 14, 14);
  // An unset entry has x = -99 and would end the search here, hiding entry 34. With x = 0 and no
  // width it is passed over and contains no point.
  SetArea(t, 33, 0, 0, 0, 0);
  if (withSortButton) {
    SetArea(t, kAreaSort, 83, Y - 36, 32, 32);
    EndAreaTable(t, 35);
  } else {
    EndAreaTable(t, kAreaSort);
  }
  return t;
}

}  // namespace zelm
