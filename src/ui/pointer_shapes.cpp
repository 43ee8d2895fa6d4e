// Bitmaps of the pointer shapes. Each is drawn as 16 rows of 16 characters and turned into the two
// masks at compile time: '#' black, '.' white, 'x' inverted screen, ' ' screen unchanged.
#include "ui/pointer_shapes.h"

#include <array>
#include <string_view>

namespace zelm {

namespace {

using Picture = std::array<std::string_view, 16>;

// The two mask bits of a pixel make its colour: 0 and 0 black, screen 0 with cursor 1 white, 1 and
// 1 inverted, screen 1 with cursor 0 unchanged. A character outside the four sets neither bit and
// so comes out black like '#'.
constexpr PointerShape MakeShape(int hotX, int hotY, const Picture& rows) {
  PointerShape shape{};
  shape.hotSpotX = static_cast<std::int16_t>(hotX);
  shape.hotSpotY = static_cast<std::int16_t>(hotY);
  for (int row = 0; row < 16; ++row) {
    std::uint16_t screen = 0;
    std::uint16_t cursor = 0;
    for (int col = 0; col < 16; ++col) {
      // Rows may be shorter than 16 characters; the rest counts as blank. An empty row therefore
      // becomes screen mask 0xFFFF and cursor mask 0, which leaves the screen as it is.
      const char c = col < static_cast<int>(rows[row].size()) ? rows[row][col] : ' ';
      // Column 0 is bit 0x8000 and column 15 is bit 0x0001.
      const auto bit = static_cast<std::uint16_t>(0x8000u >> col);
      // For the arrow's row " #.#" the blanks at column 0 and from column 4 on give screen mask
      // 0x8FFF, and the single '.' at column 2 gives cursor mask 0x2000.
      if (c == ' ' || c == 'x') screen |= bit;
      if (c == '.' || c == 'x') cursor |= bit;
    }
    shape.screenMask[row] = screen;
    shape.cursorMask[row] = cursor;
  }
  return shape;
}

// The hot spot (1, 1) is the black pixel at the tip, since row 0 and column 0 are blank.
constexpr PointerShape kArrow = MakeShape(1, 1, {
    "                ",
    " #              ",
    " ##             ",
    " #.#            ",
    " #..#           ",
    " #...#          ",
    " #....#         ",
    " #.....#        ",
    " #......#       ",
    " #.......#      ",
    " #....#####     ",
    " #.##.#         ",
    " ##  #.#        ",
    " #    #.#       ",
    "      #.#       ",
    "       #        ",
});

// The hot spot lies in the top bar, one pixel in from its left end.
constexpr PointerShape kHourglass = MakeShape(4, 1, {
    "                ",
    "   ##########   ",
    "   #........#   ",
    "    #......#    ",
    "    #.####.#    ",
    "     #.##.#     ",
    "      #..#      ",
    "       ##       ",
    "      #..#      ",
    "     #....#     ",
    "    #..##..#    ",
    "    #.####.#    ",
    "   #.######.#   ",
    "   ##########   ",
    "                ",
    "                ",
});

// The symbol shapes share one layout: a white rim around a black frame, so the outline shows on
// black and on white ground. The hot spot (1, 1) is the frame's top left corner, just inside the
// rim. The empty strings at the end fill the picture up to 16 rows.
constexpr PointerShape kStatement = MakeShape(1, 1, {
    "................",
    ".##############.",
    ".#............#.",
    ".#.#######....#.",
    ".#............#.",
    ".#.#####......#.",
    ".#............#.",
    ".##############.",
    "................",
    "", "", "", "", "", "", "",
});

// The body box sits at the lower right, leaving a strip above it and one to its left.
constexpr PointerShape kWhile = MakeShape(1, 1, {
    "................",
    ".##############.",
    ".#............#.",
    ".#............#.",
    ".#..###########.",
    ".#..#.........#.",
    ".#..#.........#.",
    ".#..#.........#.",
    ".#..#.........#.",
    ".##############.",
    "................",
    "", "", "", "", "",
});

// The same picture as kWhile turned upside down: the strip runs below the body.
constexpr PointerShape kRepeat = MakeShape(1, 1, {
    "................",
    ".##############.",
    ".#..#.........#.",
    ".#..#.........#.",
    ".#..#.........#.",
    ".#..#.........#.",
    ".#..###########.",
    ".#............#.",
    ".#............#.",
    ".##############.",
    "................",
    "", "", "", "", "",
});

// Strips above and below enclose the body, which is one row lower than in kWhile and kRepeat.
constexpr PointerShape kFor = MakeShape(1, 1, {
    "................",
    ".##############.",
    ".#............#.",
    ".#..###########.",
    ".#..#.........#.",
    ".#..#.........#.",
    ".#..#.........#.",
    ".#..###########.",
    ".#............#.",
    ".##############.",
    "................",
    "", "", "", "", "",
});

// Two slanting lines meet in the middle, and a single divider below them makes two branches.
constexpr PointerShape kIf = MakeShape(1, 1, {
    "................",
    ".##############.",
    ".###........###.",
    ".#..##....##..#.",
    ".#....####....#.",
    ".##############.",
    ".#.....##.....#.",
    ".#.....##.....#.",
    ".#.....##.....#.",
    ".##############.",
    "................",
    "", "", "", "", "",
});

// Differs from kIf in that the slanting lines meet right of the middle and two dividers make three
// branches.
constexpr PointerShape kCase = MakeShape(1, 1, {
    "................",
    ".##############.",
    ".###........###.",
    ".#..###...##..#.",
    ".#.....###....#.",
    ".##############.",
    ".#...#...#....#.",
    ".#...#...#....#.",
    ".#...#...#....#.",
    ".##############.",
    "................",
    "", "", "", "", "",
});

// A second vertical line inside each side of the frame sets this shape apart from kStatement.
constexpr PointerShape kProcedure = MakeShape(1, 1, {
    "................",
    ".##############.",
    ".#.#........#.#.",
    ".#.#........#.#.",
    ".#.#.######.#.#.",
    ".#.#........#.#.",
    ".#.#........#.#.",
    ".##############.",
    "................",
    "", "", "", "", "", "", "",
});

// The corners are cut off by slanting lines, and two dividers between the horizontal bars make
// three columns.
constexpr PointerShape kParallel = MakeShape(1, 1, {
    "................",
    ".##############.",
    ".##..........##.",
    ".#.##########.#.",
    ".#...#....#...#.",
    ".#...#....#...#.",
    ".#...#....#...#.",
    ".#.##########.#.",
    ".##..........##.",
    ".##############.",
    "................",
    "", "", "", "", "",
});

// An angle at the left edge points to the right, with one short line of text beside it.
constexpr PointerShape kExit = MakeShape(1, 1, {
    "................",
    ".##############.",
    ".#.#..........#.",
    ".#..#.........#.",
    ".#...#..####..#.",
    ".#..#.........#.",
    ".#.#..........#.",
    ".##############.",
    "................",
    "", "", "", "", "", "", "",
});

// A box being carried: a box with its shadow.
constexpr PointerShape kObjectDrag = MakeShape(1, 1, {
    ".............   ",
    ".###########.   ",
    ".#.........#... ",
    ".#.#####...###. ",
    ".#.........###. ",
    ".#.######..###. ",
    ".#.........###. ",
    ".###########.##.",
    "...###########. ",
    "  ............. ",
    "", "", "", "", "", "",
});

// A list of boxes being carried: a column of three boxes.
constexpr PointerShape kListDrag = MakeShape(1, 1, {
    "..............  ",
    ".############.  ",
    ".#..........#.  ",
    ".#.######...#.  ",
    ".############.  ",
    ".#..........#.  ",
    ".#.#####....#.  ",
    ".############.  ",
    ".#..........#.  ",
    ".#.#######..#.  ",
    ".############.  ",
    "..............  ",
    "", "", "", "",
});

}  // namespace

// The reference is to a constant that lives as long as the program, so a caller may keep it.
const PointerShape& GetPointerShape(PointerShapeId id) {
  switch (id) {
    case PointerShapeId::kArrow: return kArrow;
    case PointerShapeId::kHourglass: return kHourglass;
    case PointerShapeId::kStatement: return kStatement;
    case PointerShapeId::kWhile: return kWhile;
    case PointerShapeId::kRepeat: return kRepeat;
    case PointerShapeId::kFor: return kFor;
    case PointerShapeId::kIf: return kIf;
    case PointerShapeId::kCase: return kCase;
    case PointerShapeId::kProcedure: return kProcedure;
    case PointerShapeId::kParallel: return kParallel;
    case PointerShapeId::kExit: return kExit;
    case PointerShapeId::kObjectDrag: return kObjectDrag;
    case PointerShapeId::kListDrag: return kListDrag;
  }
  // Reached only by a value that is none of the enumerators. With no default label in the switch,
  // compilers can warn when a new enumerator has no case.
  return kArrow;
}

// shape is set on both paths, so it can be used even after the error.
ErrorCode SymbolDragShape(int symbol, PointerShapeId& shape) {
  // The order is that of the palette numbers, and the range check below must match the number of
  // entries.
  static constexpr PointerShapeId kBySymbol[] = {
      PointerShapeId::kStatement, PointerShapeId::kWhile,     PointerShapeId::kRepeat,
      PointerShapeId::kFor,       PointerShapeId::kIf,        PointerShapeId::kCase,
      PointerShapeId::kProcedure, PointerShapeId::kParallel,  PointerShapeId::kExit,
  };
  if (symbol < 1 || symbol > 9) {
    shape = PointerShapeId::kArrow;
    return kErrorNoDragShape;
  }
  // Palette numbers start at 1, the table at 0: symbol 5 takes entry 4, kIf.
  shape = kBySymbol[symbol - 1];
  return kOk;
}

}  // namespace zelm
