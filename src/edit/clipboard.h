#pragma once
// The clipboard: one detached vertical chain of boxes (parent null, no column links), or
// nothing. Its content is always a copy; pasting links the content into the tree and keeps an
// identical copy as the new content. The clipboard button shows an empty or a filled picture,
// redrawn whenever the content comes or goes.
#include "model/struk_object.h"

namespace zelm {

struct EditContext;

struct Clipboard {
  ObjectPtr content;

  bool Filled() const { return content != nullptr; }
};

// Long press on the clipboard button with a filled clipboard: the content is pasted where the
// buttons are released (left below, right above, middle as a new column of a CASE or
// PARALLEL), or, released on the waste bin, the clipboard is emptied.
void PasteClipboard(EditContext& ctx, int clickKind);

// Before new content goes in: asks whether the old content may go (when the clipboard
// confirmation is on) and empties the clipboard on "Ja". The clipboard stays filled on
// "ABBRUCH".
void ConfirmClipboardOverwrite(EditContext& ctx);

// Deletes the content and shows the empty picture.
void EmptyClipboard(EditContext& ctx);

// Takes a new chain as the content and shows the filled picture.
void FillClipboard(EditContext& ctx, ObjectPtr chain);

}  // namespace zelm
