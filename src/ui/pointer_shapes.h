#pragma once
// The pointer shapes of the editor: the arrow, the hourglass while busy, one drag shape for each
// insertable symbol and the drag shapes for a box and for a list of boxes. A shape is the mouse
// driver's 16 × 16 graphics cursor: a hot spot, 16 words of screen mask (ANDed with the screen),
// then 16 words of cursor mask (XORed on top), one word per row, most significant bit leftmost.
#include "model/error_code.h"
#include "platform/mouse.h"

namespace zelm {

enum class PointerShapeId {
  kArrow,
  kHourglass,
  kStatement,
  kWhile,
  kRepeat,
  kFor,
  kIf,
  kCase,
  kProcedure,
  kParallel,
  kExit,
  kObjectDrag,
  kListDrag,
};

inline constexpr ErrorCode kErrorNoDragShape = 1304;

const PointerShape& GetPointerShape(PointerShapeId id);

// The drag shape of an insertable symbol, by its palette number (1 ANWEISUNG, 2 WHILE, 3 REPEAT,
// 4 FOR, 5 IF, 6 CASE, 7 PROCEDURE, 8 PARALLEL, 9 EXIT): kErrorNoDragShape and the arrow for any
// other number.
ErrorCode SymbolDragShape(int symbol, PointerShapeId& shape);

}  // namespace zelm
