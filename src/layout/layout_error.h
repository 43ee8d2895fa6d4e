#pragma once
// Error numbers of the layout. The layout never stops at one of them: the pass stores the code
// in the running error and goes on with the next box, so that the structogram can still be drawn.
#include "model/error_code.h"

namespace zelm {

enum LayoutError : ErrorCode {
  kLayoutColumnAbsent1 = 1642,      // pass 1: a column is absent
  kLayoutSizeColumnAbsent2 = 1643,  // pass 2: sizing a column that is absent
  kLayoutBoxAbsent1 = 1644,         // pass 1: absent box
  kLayoutBoxAbsent2 = 1645,         // pass 2: absent box
  kLayoutColumnAbsent2 = 1646,      // pass 2: fitting a column that is absent
  kLayoutUnknownKind1 = 1647,       // pass 1: unknown kind
  kLayoutUnknownKind2 = 1648,       // pass 2: unknown kind
  kLayoutColumnAbsent3 = 1650,      // pass 3: a column is absent
  kLayoutSizeColumnAbsent4 = 1651,  // pass 4: sizing a column that is absent
  kLayoutBoxAbsent3 = 1652,         // pass 3: absent box
  kLayoutBoxAbsent4 = 1653,         // pass 4: absent box
  kLayoutColumnAbsent4 = 1654,      // pass 4: fitting a column that is absent
  kLayoutUnknownKind3 = 1655,       // pass 3: unknown kind
  kLayoutUnknownKind4 = 1656,       // pass 4: unknown kind
  kLayoutNothingAtPointer = 1657,   // no box found at a point inside the structogram
};

}  // namespace zelm
