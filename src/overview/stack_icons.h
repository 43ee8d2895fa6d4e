#pragma once
// The icons that the stack dialog shows in the bottom row while it is open: the sort button in
// both directions, the new structogram on the stack button and the call hierarchy on the
// clipboard button. Same form as the editor screen's icons: the picture, and the whole tile as
// the second plane.
#include "ui/drawing.h"

namespace zelm {

enum class StackIcon { kSortAscending, kSortDescending, kNewStructogram, kCallHierarchy };

const Icon& GetStackIcon(StackIcon icon);

}  // namespace zelm
