// The stack dialog's icons, drawn once into their bit planes from a few strokes.
#include "overview/stack_icons.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zelm {
namespace {

class Canvas {
 public:
  Icon Finish() {
    Icon icon;
    icon.plane = plane_;
    IconPlane tile;
    tile.fill(0xFFFFFFFFu);
    icon.second = tile;
    return icon;
  }
  void Dot(int x, int y) {
    if (x >= 0 && x < 32 && y >= 0 && y < 32) plane_[y] |= 1u << (31 - x);
  }
  void Line(int x1, int y1, int x2, int y2) {
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int i = 0; i <= steps; ++i) {
      const int x = steps == 0 ? x1 : x1 + (x2 - x1) * i / steps;
      const int y = steps == 0 ? y1 : y1 + (y2 - y1) * i / steps;
      Dot(x, y);
    }
  }
  void Rect(int x, int y, int w, int h) {
    Line(x, y, x + w - 1, y);
    Line(x, y + h - 1, x + w - 1, y + h - 1);
    Line(x, y, x, y + h - 1);
    Line(x + w - 1, y, x + w - 1, y + h - 1);
  }
  // Letters 7 pixels wide and 9 high with the top-left corner at (x, y).
  void LetterA(int x, int y) {
    Line(x, y + 8, x + 3, y);
    Line(x + 3, y, x + 6, y + 8);
    Line(x + 1, y + 5, x + 5, y + 5);
  }
  void LetterZ(int x, int y) {
    Line(x, y, x + 6, y);
    Line(x + 6, y, x, y + 8);
    Line(x, y + 8, x + 6, y + 8);
  }
  void ArrowDown(int x, int top, int bottom) {
    Line(x, top, x, bottom);
    Line(x + 1, top, x + 1, bottom);
    for (int i = 1; i <= 4; ++i) Line(x - i, bottom - i, x + 1 + i, bottom - i);
  }

 private:
  IconPlane plane_{};
};

Icon SortIcon(bool descending) {
  Canvas c;
  c.Rect(2, 2, 28, 28);
  if (descending) {
    c.LetterZ(7, 5);
    c.LetterA(7, 18);
  } else {
    c.LetterA(7, 5);
    c.LetterZ(7, 18);
  }
  c.ArrowDown(21, 6, 26);
  return c.Finish();
}

// A small structogram with a star for "new" in its upper right corner.
Icon NewStructogramIcon() {
  Canvas c;
  c.Rect(3, 8, 20, 21);
  c.Line(3, 13, 22, 13);
  c.Line(3, 18, 22, 18);
  c.Line(7, 18, 7, 23);
  c.Line(7, 23, 22, 23);
  for (int d = -4; d <= 4; ++d) {
    c.Dot(25 + d, 6);
    c.Dot(25, 6 + d);
    if (d >= -3 && d <= 3) {
      c.Dot(25 + d, 6 + d);
      c.Dot(25 + d, 6 - d);
    }
  }
  return c.Finish();
}

// A tree of calls: one box on top joined to three below.
Icon CallHierarchyIcon() {
  Canvas c;
  c.Rect(11, 2, 10, 7);
  c.Line(15, 9, 15, 14);
  c.Line(16, 9, 16, 14);
  c.Line(4, 14, 27, 14);
  for (const int x : {4, 15, 27}) {
    c.Line(x, 14, x, 19);
    c.Rect(x - 4, 19, 9, 7);
  }
  c.Line(0, 29, 31, 29);
  return c.Finish();
}

}  // namespace

const Icon& GetStackIcon(StackIcon icon) {
  static const std::array<Icon, 4> kIcons = {SortIcon(false), SortIcon(true), NewStructogramIcon(),
                                             CallHierarchyIcon()};
  return kIcons[static_cast<int>(icon)];
}

}  // namespace zelm
