#pragma once
// Operations on whole columns: a long press with the middle button on any box, or with the left
// or right button on a branch head, carries the column that holds the box. A branch head makes
// it a column operation ("Spalte", the branch head goes with the column), any other box a list
// operation ("Liste"). Dropped on the waste bin the column is removed or emptied, on the
// clipboard button it is copied or cut, on a box its head's text is handed over.
#include "edit/edit_context.h"
#include "model/error_code.h"

namespace zelm {

void MoveColumn(EditContext& ctx, int clickKind);

// The removal rule of the waste bin and of cutting, tried in this order, P being the column's
// parent: an IF keeps its branch with its head and one UNDEFINED; a column operation on a P
// with more than one column, and any column of a PARALLEL with more than one, removes the whole
// column; everything else empties the column to one UNDEFINED (a branch head stays).
ErrorCode RemoveColumn(EditContext& ctx, StrukObject* head, bool columnOperation);

}  // namespace zelm
