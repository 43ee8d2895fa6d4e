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

// The editor on a box's text, in its framed 72 x 17 window at the workspace's corner, then the
// text measured again into `extents` with the text's turn and size. A text that is only the
// place holder "*" starts as " ". The editor's colours and tab width belong to the editor's own
// records, so the installed hook sets them from the system settings before it runs. False (and
// the not-available hint) when no editor is installed; the text is then as it was.
bool EditObjectText(EditContext& ctx, TextLines& text, TextExtents& extents, bool rotated,
                    double size);

}  // namespace zelm
