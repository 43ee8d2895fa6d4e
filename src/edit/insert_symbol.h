#pragma once
// The symbol palette: a long press on a symbol carries a new box of its kind into the workspace
// (released on a box: below it with the left button, above it with the right, as a new column
// of a CASE or PARALLEL with the middle one); a click on a symbol edits the default texts that
// new boxes of its kind receive.
#include "edit/edit_context.h"
#include "model/object_kind.h"

namespace zelm {

// The palette number (1 … 9) of an insertable kind; 0 for any other kind.
int PaletteSymbolOf(ObjectKind kind);

// objectKind: the ObjectKind code of the symbol; clickKind: the long press.
void InsertSymbol(EditContext& ctx, int objectKind, int clickKind);

// area: the clicked symbol, 1 … 9.
void EditDefaultTexts(EditContext& ctx, int area);

}  // namespace zelm
