#pragma once
// Operations on single boxes: carrying a box with a long press to the waste bin (delete), to
// the clipboard button (copy with the left button, cut with the right) or onto another box
// (text transfer); and running the full-screen editor on one of a box's texts.
#include "edit/edit_context.h"
#include "layout/layout.h"
#include "model/text_lines.h"

namespace zelm {

// Long press left or right on the workspace. A branch head under the pointer carries its
// column instead (MoveColumn).
void MoveObject(EditContext& ctx, int clickKind);

// The editor on a box's text, then the text measured again into `extents` with the text's turn
// and size. A text that is only the place holder "*" starts as " ". False (and the not-available
// hint) when no editor is installed; the text is then as it was.
bool EditObjectText(EditContext& ctx, TextLines& text, TextExtents& extents, bool rotated,
                    double size);

}  // namespace zelm
