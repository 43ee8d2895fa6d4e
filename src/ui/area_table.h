#pragma once
// Area tables: the sensitive rectangles of a screen, numbered from 1. The first entry whose x is
// negative ends the table (tables write -99 there). The waiting operations take tables by value.
// Also the ScreenArea codes and the table of the editor's main screen.
#include <array>
#include <cstdint>

namespace zelm {

inline constexpr int kMaxAreas = 50;
inline constexpr std::int16_t kAreaTableEnd = -99;

struct AreaRect {
  std::int16_t x = kAreaTableEnd;
  std::int16_t y = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
};

// Entry n lives at index n - 1; one spare slot keeps a full table terminated.
struct AreaTable {
  std::array<AreaRect, kMaxAreas + 1> entries{};
};

// Writes entry n (1 … 50); other numbers are ignored.
void SetArea(AreaTable& table, int n, int x, int y, int width, int height);
// Marks entry n as the end of the table.
void EndAreaTable(AreaTable& table, int n);

// x <= px < x + width and y <= py < y + height.
bool InRect(int x, int y, int width, int height, int px, int py);

// The first entry, from 1, whose rectangle contains the point; 0 when the table ends first.
int FindArea(const AreaTable& table, int px, int py);

// The areas of the editor's main screen.
enum ScreenArea : int {
  kAreaStatement = 1,
  kAreaWhile = 2,
  kAreaRepeat = 3,
  kAreaFor = 4,
  kAreaIf = 5,
  kAreaCase = 6,
  kAreaProcedure = 7,
  kAreaParallel = 8,
  kAreaExit = 9,
  kAreaWasteBin = 10,
  kAreaStackDialog = 11,
  kAreaClipboard = 12,
  kAreaSystemSettings = 13,
  kAreaLoad = 14,
  kAreaSave = 15,
  kAreaPrint = 16,
  kAreaHelp = 17,
  kAreaProgramEnd = 18,
  kAreaWorkspace = 19,
  kAreaTitleLine = 20,
  kAreaScrollUpTop = 21,
  kAreaScrollUpBottom = 22,
  kAreaScrollDownTop = 23,
  kAreaScrollDownBottom = 24,
  kAreaScrollLeftLeft = 25,
  kAreaScrollLeftRight = 26,
  kAreaScrollRightLeft = 27,
  kAreaScrollRightRight = 28,
  kAreaCornerTopLeft = 29,
  kAreaCornerBottomRight = 30,
  kAreaCornerTopRight = 31,
  kAreaCornerBottomLeft = 32,
  kAreaSort = 34,
};

// The editor screen's table for a screen whose largest coordinates are maxX and maxY (at least
// 639 and 340). Entry 33 is unused (an empty rectangle); entry 34 ends the table unless
// withSortButton, in which case the sort button is entry 34 and entry 35 ends the table.
AreaTable EditorScreenAreas(int maxX, int maxY, bool withSortButton = false);

}  // namespace zelm
